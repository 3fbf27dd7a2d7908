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

bool confirmStore(Store &store, const Ask &ask, QWidget *parent)
{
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
