#include "viewers/unsupportedfileview.h"

#include <QCoreApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

UnsupportedFileView::UnsupportedFileView(const QString &path, bool executable, QWidget *parent)
    : QWidget(parent)
    , m_path(path)
{
    const QFileInfo info(path);
    // The page scrolls instead of claiming a minimum width: a narrow pane beside it keeps
    // its room, and that layout is what the session stores.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto *content = new QWidget(scroll);
    scroll->setWidget(content);
    auto *box = new QVBoxLayout(content);
    box->addStretch(1);

    auto *icon = new QLabel(this);
    icon->setPixmap(QFileIconProvider().icon(info).pixmap(48, 48));
    icon->setAlignment(Qt::AlignCenter);
    box->addWidget(icon);

    auto *name = new QLabel(info.fileName(), this);
    QFont font = name->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() + 2);
    name->setFont(font);
    name->setAlignment(Qt::AlignCenter);
    box->addWidget(name);

    auto *hint = new QLabel(this);
    hint->setObjectName(QStringLiteral("unsupportedHint"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    if (executable) {
        hint->setText(
            tr("Este é um programa executável. O Orvelle não abre executáveis como texto."));
    } else {
        const QString size
            = QLocale().formattedDataSize(info.size(), 2, QLocale::DataSizeIecFormat);
        hint->setText(tr("Este arquivo parece ser binário (%1). Abri-lo como texto pode exibir "
                         "conteúdo ilegível.")
                          .arg(size));
    }
    box->addWidget(hint);
    box->addSpacing(8);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto addButton = [this, row](const QString &text, void (UnsupportedFileView::*signal)()) {
        auto *button = new QPushButton(text, this);
        connect(button, &QPushButton::clicked, this, signal);
        row->addWidget(button);
    };
    if (executable) {
        addButton(tr("Executar"), &UnsupportedFileView::runRequested);
#ifdef Q_OS_WIN
        addButton(tr("Executar como administrador"), &UnsupportedFileView::runAsAdminRequested);
#endif
    } else {
        addButton(tr("Abrir mesmo assim (texto)"), &UnsupportedFileView::openAnywayRequested);
        addButton(tr("Abrir com aplicativo externo"), &UnsupportedFileView::openExternalRequested);
    }
#ifdef Q_OS_WIN
    addButton(QCoreApplication::translate("MainWindow", "Mostrar no Explorer"),
              &UnsupportedFileView::revealRequested);
#else
    addButton(QCoreApplication::translate("MainWindow", "Mostrar no gerenciador de arquivos"),
              &UnsupportedFileView::revealRequested);
#endif
    row->addStretch(1);
    box->addLayout(row);
    box->addStretch(1);
}
