#include "window/tabs/asciipanel.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const char *const kControlNames[32] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",
};

// HTML 4 Latin-1 entities, codes 160 to 255 in order.
const char *const kLatin1Entities[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
    "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
    "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
    "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

QTableWidgetItem *cell(const QString &shown, const QString &inserted)
{
    auto *item = new QTableWidgetItem(shown);
    item->setData(Qt::UserRole, inserted);
    return item;
}

} // namespace

AsciiPanel::AsciiPanel(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    m_filter = new QLineEdit(this);
    m_filter->setClearButtonEnabled(true);
    m_filter->setPlaceholderText(tr("Filtrar (dec, hex, caractere, nome)..."));
    layout->addWidget(m_filter);

    m_table = new QTableWidget(this);
    m_table->setColumnCount(6);
    m_table->setHorizontalHeaderLabels(
        {tr("Dec"), tr("Hex"), tr("Caractere"), tr("Nome HTML"), tr("Dec HTML"), tr("Hex HTML")});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setShowGrid(true);
    m_table->setWordWrap(false);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setAlternatingRowColors(true);
    layout->addWidget(m_table, 1);

    auto *hint = new QLabel(tr("duplo clique insere no editor"), this);
    QFont small = hint->font();
    small.setPointSizeF(small.pointSizeF() - 1);
    hint->setFont(small);
    hint->setStyleSheet(QStringLiteral("color: gray;"));
    layout->addWidget(hint, 0);

    fillRows();
    m_table->resizeColumnsToContents();

    connect(m_filter, &QLineEdit::textChanged, this, &AsciiPanel::applyFilter);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        const QTableWidgetItem *item = m_table->item(row, column);
        const QString text = item ? item->data(Qt::UserRole).toString() : QString();
        if (!text.isEmpty())
            emit insertRequested(text);
    });
}

QString AsciiPanel::entityName(int code)
{
    switch (code) {
    case 34:
        return QStringLiteral("quot");
    case 38:
        return QStringLiteral("amp");
    case 39:
        return QStringLiteral("apos");
    case 60:
        return QStringLiteral("lt");
    case 62:
        return QStringLiteral("gt");
    default:
        break;
    }
    if (code >= 160 && code <= 255)
        return QLatin1String(kLatin1Entities[code - 160]);
    return QString();
}

void AsciiPanel::fillRows()
{
    m_table->setRowCount(256);
    for (int i = 0; i < 256; ++i) {
        const QString dec = QString::number(i);
        const QString hex
            = QStringLiteral("0x") + QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0')).toUpper();
        const bool control = i < 32 || i == 127;
        const QString shownChar = i < 32     ? QLatin1String(kControlNames[i])
                                  : i == 127 ? QStringLiteral("DEL")
                                             : QString(QChar(i));
        const QString name = entityName(i);
        const QString entity = name.isEmpty() ? QString() : QStringLiteral("&%1;").arg(name);
        const QString decRef = QStringLiteral("&#%1;").arg(i);
        const QString hexRef = QStringLiteral("&#x%1;").arg(i, 2, 16, QLatin1Char('0'));

        m_table->setItem(i, 0, cell(dec, dec));
        m_table->setItem(i, 1, cell(hex, hex));
        QTableWidgetItem *character = cell(shownChar, control ? QString() : QString(QChar(i)));
        if (control)
            character->setForeground(QBrush(Qt::gray, Qt::SolidPattern));
        m_table->setItem(i, 2, character);
        m_table->setItem(i, 3, cell(entity, entity));
        m_table->setItem(i, 4, cell(decRef, decRef));
        m_table->setItem(i, 5, cell(hexRef, hexRef));
    }
}

void AsciiPanel::applyFilter(const QString &text)
{
    const QString filter = text.trimmed().toLower();
    for (int row = 0; row < m_table->rowCount(); ++row) {
        bool show = filter.isEmpty();
        for (int column = 0; !show && column < m_table->columnCount(); ++column) {
            const QTableWidgetItem *item = m_table->item(row, column);
            show = item && item->text().toLower().contains(filter);
        }
        m_table->setRowHidden(row, !show);
    }
}
