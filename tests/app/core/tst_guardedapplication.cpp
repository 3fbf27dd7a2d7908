#include "app/core/guardedapplication.h"
#include "app/config/pluraltranslator.h"

#include <QtTest>

#include <stdexcept>

namespace {
class Thrower : public QObject
{
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("falhou");
        if (e->type() == QEvent::User + 1)
            throw 42;
        return QObject::event(e);
    }
};
} // namespace

class TestGuardedApplication : public QObject
{
    Q_OBJECT

private slots:
    // An exception leaving a handler is logged and the dispatch answers false.
    void exceptionsStayInsideTheDispatch()
    {
        Thrower t;
        QEvent user(QEvent::User);
        QTest::ignoreMessage(QtCriticalMsg,
                             "Exceção não tratada em manipulador de evento: falhou — receptor: "
                             "QObject");
        QVERIFY(!QCoreApplication::sendEvent(&t, &user));
        QEvent other(QEvent::Type(QEvent::User + 1));
        QTest::ignoreMessage(QtCriticalMsg,
                             "Exceção desconhecida não tratada em manipulador de evento.");
        QVERIFY(!QCoreApplication::sendEvent(&t, &other));
    }

    void pluralTranslatorWithoutFileKeepsText()
    {
        PluralTranslator t;
        QVERIFY(t.translate("AppCore", "Arquivos avulsos (%n aba(s))", nullptr, 0).isEmpty());
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    GuardedApplication app(argc, argv);
    TestGuardedApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_guardedapplication.moc"
