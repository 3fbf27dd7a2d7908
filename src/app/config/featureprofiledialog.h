#pragma once

#include "app/config/features.h"

#include <QDialog>
#include <QList>

class QCheckBox;

// The first-run question which kinds of work the user means to do: five rows of feature
// groups; an unticked row switches its groups off.
class FeatureProfileDialog : public QDialog
{
    Q_OBJECT

public:
    struct Group
    {
        const char *label;   // untranslated, context "FeatureProfileDialog"
        const char *tooltip; // untranslated, context "FeatureProfileDialog"
        QList<Feature> features;
    };

    static const QList<Group> &groups();

    explicit FeatureProfileDialog(QWidget *parent = nullptr);

private:
    void applyAndAccept();

    QList<QCheckBox *> m_boxes;
};
