#include "workspace/search/searchlabel.h"

#include <QtTest>

// The container, kind and readable text of search hits in the program's own record files.
class TestSearchLabel : public QObject
{
    Q_OBJECT

private slots:
    void forPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("icon");
        QTest::newRow("task bundle, upper case, backslashes")
            << "C:\\Work\\Projeto.ZUT\\tasks.ndjson" << 1 << "C:/Work/Projeto.ZUT"
            << "Tarefas"
            << "task--plus";
        QTest::newRow("outer bundle wins")
            << "notas/a.zub/sub/b.zud/rows.ndjson" << 2 << "notas/a.zub"
            << "Blocos"
            << "notebook";
        QTest::newRow("custom table") << "/w//t.zud/columns.ndjson" << 3 << "/w//t.zud"
                                      << "Tabela personalizada"
                                      << "table";
        QTest::newRow("connection") << "x/db.zuc" << 4 << "x/db.zuc"
                                    << "Banco de dados"
                                    << "database";
        QTest::newRow("http test") << "x/api.zuh" << 5 << "x/api.zuh"
                                   << "Teste de API"
                                   << "globe";
        QTest::newRow("ssh, older suffix") << "x/servidor.ZUSH" << 6 << "x/servidor.ZUSH"
                                           << "SSH"
                                           << "application-terminal";
        QTest::newRow("secure note, older suffix") << "x/nota.zusm" << 7 << "x/nota.zusm"
                                                   << "Markdown seguro"
                                                   << "lock";
        QTest::newRow("plain note") << "x/nota.md" << 0 << "x/nota.md"
                                    << ""
                                    << "document-text";
        QTest::newRow("bundle-named file") << "x/solto.zut" << 1 << "x/solto.zut"
                                           << "Tarefas"
                                           << "task--plus";
    }

    void forPath()
    {
        QFETCH(QString, path);
        const SearchLabel label = SearchLabel::forPath(path);
        QTEST(label.kind, "kind");
        QTEST(label.container, "container");
        QTEST(label.label, "label");
        QTEST(label.icon, "icon");
    }

    void hitText_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("rel");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("task title") << "b.zut/tasks.ndjson"
                                    << "tasks.ndjson"
                                    << R"(  {"title":"Comprar papel"} )"
                                    << "Tarefa: Comprar papel";
        QTest::newRow("task in a subfolder") << "b.zut/archive/tasks.ndjson"
                                             << "archive/tasks.ndjson"
                                             << R"({"title":"X"})"
                                             << R"(archive/tasks.ndjson: {"title":"X"})";
        QTest::newRow("task without title") << "b.zut/tasks.ndjson"
                                            << "tasks.ndjson"
                                            << R"({"title":""})"
                                            << R"(tasks.ndjson: {"title":""})";
        QTest::newRow("task line not JSON") << "b.zut/tasks.ndjson"
                                            << "tasks.ndjson"
                                            << "nada {"
                                            << "tasks.ndjson: nada {";
        QTest::newRow("status") << "b.zut/statuses.ndjson"
                                << "statuses.ndjson"
                                << R"({"name":"Feito"})"
                                << "Status: Feito";
        QTest::newRow("tag") << "b.zut/tags.ndjson"
                             << "tags.ndjson"
                             << R"({"name":"casa"})"
                             << "Etiqueta: casa";
        QTest::newRow("column") << "t.zud/columns.ndjson"
                                << "columns.ndjson"
                                << R"({"name":"Cidade"})"
                                << "Coluna: Cidade";
        QTest::newRow("row skips empty and numbers") << "t.zud/rows.ndjson"
                                                     << "rows.ndjson"
                                                     << R"({"v":{"a":"","b":3,"c":"Lisboa"}})"
                                                     << "Linha: Lisboa";
        QTest::newRow("notebook") << "n.zub/cells.ndjson"
                                  << "cells.ndjson"
                                  << " x "
                                  << "cells.ndjson: x";
        QTest::newRow("http test shows the line only") << "a.zuh"
                                                       << ""
                                                       << "  GET /x  "
                                                       << "GET /x";
    }

    void hitText()
    {
        QFETCH(QString, path);
        QFETCH(QString, rel);
        QFETCH(QString, line);
        QTEST(SearchLabel::hitText(SearchLabel::forPath(path), rel, line), "text");
    }
};

QTEST_GUILESS_MAIN(TestSearchLabel)
#include "tst_searchlabel.moc"
