/*
 * Builds the dialog that asks for the two ends of a database move and holds it open until both are
 * usable. Each end is edited in its own DbConnectionFields, which also judges its own values; the
 * dialog adds the check that needs both, that they are different databases. The caller reads the
 * chosen places back through source() and target() after the dialog was accepted.
 */
#include "Upd_Attoltes.h"

#include "DbConnectionFields.h"
#include "DialogButtons.h"
#include "Messages.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_UpdAttoltes::Tfrm_UpdAttoltes(DbEngine targetEngine, const DbLocation &source, const DbLocation &target,
                                   QWidget *parent)
    : QDialog(parent),
      m_source(new DbConnectionFields(this)),
      m_target(new DbConnectionFields(this))
{
    setObjectName(QStringLiteral("frm_UpdAttoltes"));
    setWindowTitle(Caption(targetEngine));

    m_source->setObjectName(QStringLiteral("dbForras"));
    m_source->setLocation(source);
    m_target->setObjectName(QStringLiteral("dbCel"));
    // The engine is overwritten in a copy, so whatever engine the passed target names, the fields
    // start with the one the command asked for.
    DbLocation fixed = target;
    fixed.engine = targetEngine;
    m_target->setLocation(fixed);
    // The command chose the target's engine.
    if (auto *engine = m_target->findChild<QComboBox *>(QStringLiteral("cbMotor")))
        engine->setEnabled(false);

    // Adding the fields to the layout makes the box their parent in place of the dialog. The
    // stretch below keeps them at the top when the other box is taller.
    const auto boxOf = [this](const QString &title, DbConnectionFields *fields) {
        auto *box = new QGroupBox(title, this);
        auto *layout = new QVBoxLayout(box);
        layout->addWidget(fields);
        layout->addStretch();
        return box;
    };
    QGroupBox *sourceBox = boxOf(QStringLiteral("Honnan (forrás)"), m_source);
    QGroupBox *targetBox = boxOf(QStringLiteral("Hová (cél)"), m_target);

    // The condition differs by engine: a PostgreSQL database must exist already and be empty,
    // while an SQLite folder may be missing but must not hold a database file.
    auto *note = new QLabel(targetEngine == DbEngine::PostgreSQL
                                ? QStringLiteral("A cél egy már létrehozott, üres adatbázis a kiszolgálón.")
                                : QStringLiteral("A cél mappában még nem lehet adatbázis fájl; ha a mappa nincs meg, "
                                                 "létrejön."),
                            this);
    note->setObjectName(QStringLiteral("lblMegjegyzes"));
    note->setWordWrap(true);
    auto *rule = new QLabel(QStringLiteral("Minden tábla egy lépésben, a kulcsokkal együtt kerül át; utána a "
                                           "sorok száma és ellenőrzőösszege táblánként összevetésre kerül. "
                                           "A forrás nem változik."),
                            this);
    rule->setObjectName(QStringLiteral("lblSzabaly"));
    rule->setWordWrap(true);

    auto *boxes = new QHBoxLayout;
    boxes->addWidget(sourceBox, 1);
    boxes->addWidget(targetBox, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(note);
    layout->addWidget(rule);
    const OkCancelButtons buttons = AddOkCancelRow(this, layout);
    buttons.ok->setText(QStringLiteral("Áttöltés"));
    setMinimumWidth(860);
}

// Every engine other than PostgreSQL gets the SQLite caption.
QString Tfrm_UpdAttoltes::Caption(DbEngine targetEngine)
{
    return targetEngine == DbEngine::PostgreSQL ? QStringLiteral("Áttöltés PostgreSQL-re")
                                                : QStringLiteral("Áttöltés SQLite fájlba");
}

// Read from the fields at each call, so it follows the user's edits and not the location given to
// the constructor.
DbLocation Tfrm_UpdAttoltes::source() const
{
    return m_source->location();
}

DbLocation Tfrm_UpdAttoltes::target() const
{
    return m_target->location();
}

void Tfrm_UpdAttoltes::accept()
{
    // The source is checked first and the first problem ends the check, so one message appears at
    // a time, prefixed with the side it belongs to. Returning without QDialog::accept() keeps the
    // dialog open.
    for (DbConnectionFields *fields : {m_source, m_target}) {
        const QString problem = fields->problem();
        if (!problem.isEmpty()) {
            ShowError((fields == m_source ? QStringLiteral("Forrás: ") : QStringLiteral("Cél: ")) + problem, this);
            if (QWidget *field = fields->problemField())
                field->setFocus();
            return;
        }
    }
    // Compared only once both sides have passed their own check.
    if (source().sameDatabase(target())) {
        ShowError(QStringLiteral("A forrás és a cél ugyanaz az adatbázis."), this);
        return;
    }
    QDialog::accept();
}
