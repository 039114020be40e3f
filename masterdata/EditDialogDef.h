#pragma once

#include <QList>
#include <QPair>
#include <QString>

// What tells one master-data edit dialog from another: names, fields and the few
// points where the dialogs differ. MasterEditDialog builds the window from it.
struct EditDialogDef
{
    // One field of the edited row, in tab order. Its kind (text, integer, floating
    // point) and a text field's width come from the table's description.
    struct Field
    {
        Field(const QString &name, const QString &label, const QString &section = QString(),
              const QList<QPair<QString, QString>> &codes = {})
            : name(name), label(label), section(section), codes(codes)
        {}
        QString name;     // field of the table
        QString label;
        QString section;  // a section title shown above the field, if any
        // A text field of a few codes: (code, name) pairs, chosen by name from a
        // drop-down; empty for a box.
        QList<QPair<QString, QString>> codes;
    };

    // How a failed save reaches the user.
    enum class SaveErrors {
        Show,    // "Hiányos, vagy hibás adatmegadás" box; the dialog stays open
        Report,  // the program-wide error handler; the dialog stays open
    };

    QString objectName;  // window name, e.g. "frm_TorzsDolgozo_Szerkeszt"
    QString caption;
    QList<Field> fields;
    bool picture = false;     // the decorative picture beside the buttons
    QString pageTitle;        // fields on one tab page with this title; empty: no tabs
    SaveErrors saveErrors = SaveErrors::Show;
};
