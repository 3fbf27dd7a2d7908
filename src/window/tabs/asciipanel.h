#pragma once

#include <QWidget>

class QLineEdit;
class QTableWidget;

// The code tab's table of the codes 0 to 255: decimal, hexadecimal, the character, its HTML
// entity name and character references. A double click asks for the cell's text to be
// inserted; the panel never touches the editor itself.
class AsciiPanel : public QWidget
{
    Q_OBJECT

public:
    explicit AsciiPanel(QWidget *parent = nullptr);

    static QString entityName(int code);
    QLineEdit *filterField() const { return m_filter; }
    QTableWidget *table() const { return m_table; }

signals:
    void insertRequested(const QString &text);

private:
    void fillRows();
    void applyFilter(const QString &text);

    QLineEdit *m_filter = nullptr;
    QTableWidget *m_table = nullptr;
};
