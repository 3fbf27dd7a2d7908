#include "app/store/storecheck.h"

#include "app/store/store.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>

namespace storecheck {

namespace {

void addButtons(QMessageBox &box, const QString &goOn)
{
    box.addButton(goOn, QMessageBox::AcceptRole);
    QPushButton *quit
        = box.addButton(QCoreApplication::translate("main", "Sair"), QMessageBox::RejectRole);
    box.setDefaultButton(quit);
    box.setEscapeButton(quit);
}

} // namespace

bool execBox(QMessageBox &box)
{
    box.exec();
    const QAbstractButton *clicked = box.clickedButton();
    return clicked
           && box.buttonRole(const_cast<QAbstractButton *>(clicked)) == QMessageBox::AcceptRole;
}

void setUpDamagedBox(QMessageBox &box, const QString &databasePath)
{
    box.setIcon(QMessageBox::Critical);
    box.setWindowTitle(QCoreApplication::translate("main", "Banco de configurações danificado"));
    box.setText(
        QCoreApplication::translate(
            "main",
            "O banco de configurações não pôde ser lido: está danificado ou não é um banco de "
            "dados.\n\n%1\n\nO arquivo não foi alterado. Você pode sair e restaurar uma cópia (a "
            "pasta \"backups\" ao lado dele guarda as das atualizações) ou abrir assim mesmo, com "
            "as configurações padrão — nesse caso nenhuma configuração ou sessão será salva.")
            .arg(QDir::toNativeSeparators(databasePath)));
    addButtons(box, QCoreApplication::translate("main", "Abrir sem salvar"));
}

void setUpNewerBox(QMessageBox &box, const QString &storedVersion)
{
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QCoreApplication::translate("main", "Banco de configurações mais novo"));
    box.setText(
        QCoreApplication::translate(
            "main",
            "O banco de configurações foi criado por uma versão mais nova do %1 (%2) do "
            "que a que você está executando (%3).\n\nPara evitar perda de dados, o banco "
            "não será modificado. Você pode abrir o aplicativo em modo somente-leitura "
            "(nenhuma configuração ou sessão será salva) ou sair e atualizar o aplicativo.")
            .arg(QStringLiteral("Orvelle"), storedVersion, QStringLiteral(ORVELLE_VERSION)));
    addButtons(box, QCoreApplication::translate("main", "Abrir em modo leitura"));
}

void setUpLockedBox(QMessageBox &box, const QString &databasePath)
{
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QCoreApplication::translate("main", "Banco de configurações em uso"));
    box.setText(
        QCoreApplication::translate(
            "main",
            "Outro programa está usando o banco de configurações e não o libera:\n\n%1\n\n"
            "Você pode esperar que ele o libere e tentar de novo, abrir em modo somente-leitura "
            "(nenhuma configuração ou sessão será salva) ou sair.")
            .arg(QDir::toNativeSeparators(databasePath)));
    box.addButton(QCoreApplication::translate("main", "Esperar"), QMessageBox::AcceptRole);
    box.addButton(QCoreApplication::translate("main", "Abrir em modo leitura"),
                  QMessageBox::ActionRole);
    QPushButton *quit
        = box.addButton(QCoreApplication::translate("main", "Sair"), QMessageBox::RejectRole);
    box.setEscapeButton(quit);
}

LockChoice execLockBox(QMessageBox &box)
{
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    if (!clicked)
        return LockChoice::Quit;
    switch (box.buttonRole(clicked)) {
    case QMessageBox::AcceptRole:
        return LockChoice::Wait;
    case QMessageBox::ActionRole:
        return LockChoice::ReadOnly;
    default:
        return LockChoice::Quit;
    }
}

void setUpDamagedInUseBox(QMessageBox &box, const QString &databasePath, bool backedUp)
{
    box.setIcon(QMessageBox::Critical);
    box.setWindowTitle(QCoreApplication::translate("main", "Banco de configurações danificado"));
    QString text = QCoreApplication::translate(
                       "main",
                       "O banco de configurações foi danificado e não aceita mais gravações:"
                       "\n\n%1\n\nAs mudanças de configuração desta sessão não serão salvas.")
                       .arg(QDir::toNativeSeparators(databasePath));
    if (backedUp)
        text += QLatin1Char(' ')
                + QCoreApplication::translate(
                    "main", "Uma cópia do arquivo danificado foi guardada na pasta \"backups\".");
    box.setText(text);
    addButtons(box, QCoreApplication::translate("main", "Continuar sem salvar"));
}

void watchForCorruption(Store &store, const Ask &ask, const std::function<void()> &quit)
{
    Store::setCorruptionHandler([&store, ask, quit] {
        if (store.isReadOnly())
            return; // told already, or nothing is written this run anyway
        store.setReadOnly();
        const bool backedUp = store.backupAs(QStringLiteral("danificado"));
        QMessageBox box;
        setUpDamagedInUseBox(box, store.path(), backedUp);
        if (!ask(box) && quit)
            quit();
    });
}

bool confirmStore(Store &store, const Ask &ask, QWidget *parent, const AskLock &askLock)
{
    while (store.isLocked()) {
        QMessageBox box(parent);
        setUpLockedBox(box, store.path());
        const LockChoice choice = askLock(box);
        if (choice == LockChoice::Quit) {
            store.close();
            return false;
        }
        if (choice == LockChoice::ReadOnly)
            break; // opened read-only already
        store.retryOpen();
    }
    if (store.isDamaged()) {
        QMessageBox box(parent);
        setUpDamagedBox(box, store.path());
        if (!ask(box)) {
            store.close();
            return false;
        }
    }
    if (store.versionState() == Store::Newer) {
        QMessageBox box(parent);
        setUpNewerBox(box, store.storedVersion());
        if (!ask(box)) {
            store.close();
            return false;
        }
    }
    return true;
}

} // namespace storecheck
