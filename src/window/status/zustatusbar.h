#pragma once

#include <QStatusBar>

// The window's status bar: it paints its message itself, left of the visible permanent
// segments and elided, shows alerts in red with a short alternative text, and puts the full
// message in its tooltip when what it draws differs.
class ZuStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit ZuStatusBar(QWidget *parent = nullptr);

    void showAlert(const QString &text, int timeoutMs, const QString &shortText = QString());
    bool isAlertShown() const;
    QString displayedMessage() const;
    QColor messageColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_alertText;
    QString m_alertShortText;
};

// The area in which the message is drawn.
QRect statusMessageRect(QWidget *bar);
