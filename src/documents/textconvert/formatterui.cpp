#include "documents/textconvert/formatterui.h"

#include <QCoreApplication>

namespace formatterui {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("formatterui", text);
}

} // namespace

QString kindName(int kind)
{
    switch (kind) {
    case formatter::Json:
        return QStringLiteral("JSON");
    case formatter::JsonLines:
        return QStringLiteral("JSON Lines");
    case formatter::Jsonc:
        return QStringLiteral("JSONC");
    case formatter::Xml:
        return QStringLiteral("XML");
    case formatter::Sql:
        return QStringLiteral("SQL");
    default:
        return QString();
    }
}

QString problemText(const formatter::Result &result)
{
    const QString token = result.detail;
    switch (result.error) {
    case formatter::Empty:
        return tr("o texto está vazio");
    case formatter::Unexpected:
        return tr("\"%1\" fora do lugar").arg(token);
    case formatter::UnterminatedString:
        return tr("o texto entre aspas não fecha nesta linha");
    case formatter::BadEscape:
        return tr("escape inválido \"%1\"").arg(token);
    case formatter::ControlCharacter:
        return tr("caractere de controle dentro do texto (use \\n ou \\t)");
    case formatter::BadNumber:
        return tr("número inválido \"%1\"").arg(token);
    case formatter::BadLiteral:
        return tr("\"%1\" não é um valor JSON (use true, false, null ou texto entre aspas)")
            .arg(token);
    case formatter::UnquotedKey:
        return tr("a chave \"%1\" precisa de aspas duplas").arg(token);
    case formatter::SingleQuote:
        return tr("JSON usa aspas duplas, não simples");
    case formatter::ExpectedKey:
        return tr("era esperado o nome de uma chave entre aspas");
    case formatter::MissingComma:
        return tr("falta uma vírgula antes de %1").arg(token);
    case formatter::MissingColon:
        return tr("faltam os dois-pontos depois da chave");
    case formatter::TrailingComma:
        return tr("vírgula sobrando antes do fechamento");
    case formatter::Unclosed:
        return tr("este \"%1\" não é fechado").arg(token);
    case formatter::MismatchedClose:
        return tr("\"%1\" fecha um bloco que abriu com outro símbolo").arg(token);
    case formatter::TrailingContent:
        return tr("há conteúdo depois do fim do documento");
    case formatter::CommentNotAllowed:
        return tr("JSON não aceita comentários (escolha o tipo JSONC para mantê-los)");
    case formatter::UnterminatedComment:
        return tr("o comentário não é fechado");
    case formatter::XmlNotWellFormed:
        return result.message;
    case formatter::TooDeep:
        return tr("aninhamento profundo demais");
    default:
        return QString();
    }
}

QString statusLine(int kind, const formatter::Result &result)
{
    if (result.error == formatter::Empty)
        return tr("Nada para formatar: o texto está vazio.");
    return tr("%1 inválido na linha %2, coluna %3: %4")
        .arg(kindName(kind),
             QString::number(result.line),
             QString::number(result.column),
             problemText(result));
}

QString shortStatusLine(int kind, const formatter::Result &result)
{
    if (result.error == formatter::Empty)
        return statusLine(kind, result);
    return tr("%1 inválido (%2:%3): %4")
        .arg(kindName(kind),
             QString::number(result.line),
             QString::number(result.column),
             problemText(result));
}

} // namespace formatterui
