/*
 * Edits one row of the trip table through controls that a RecordBinder ties to its columns. The
 * constructor builds the controls, loads the row and only then connects the date's change signal,
 * so loading does not count as a change of date by the user. While the user types, km and the two
 * readings complete each other, and a label lists contradictions that warn but do not block.
 * accept() goes through save() and store(), where the readings must agree before SaveTrip() writes
 * the row; reject() cancels the pending row.
 */
#include "triplog/Tfrm_Utnyilv_Szerkeszt.h"

#include "core/DbTable.h"
#include "DialogButtons.h"
#include "EntryError.h"
#include "ErrorSink.h"
#include "FormBehaviour.h"
#include "FormPlace.h"
#include "LookupCombo.h"
#include "NumericEdit.h"
#include "RecordBinder.h"
#include "triplog/Tfrm_TorzsUtvonal.h"
#include "triplog/TripLog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// Labels and control names of the pick-list fields, in the order of TripPickFields().
const char *const PickLabels[] = {"Kihez/hová", "Honnan", "Honnan cím", "Hová", "Hová cím"};
// Both arrays are read with the index of the field in TripPickFields(): index 3 is hova_varos,
// "Hová" and cbHovaVaros. A field added there needs an entry in each array, or the constructor
// reads past their end.
const char *const PickNames[] = {"cbKihez", "cbHonnanVaros", "cbHonnanCim", "cbHovaVaros", "cbHovaCim"};

}  // namespace

Tfrm_Utnyilv_Szerkeszt::Tfrm_Utnyilv_Szerkeszt(DbTable *trips, int row, QWidget *parent)
    : QDialog(parent), m_trips(trips), m_row(row)
{
    setObjectName(QStringLiteral("frm_Utnyilv_Szerkeszt"));
    setWindowTitle(QStringLiteral("Frm_Utnyilv_Szerkeszt"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *form = new QFormLayout;
    m_binder = new RecordBinder(m_trips, m_row, this);
    m_date = m_binder->addDate(QStringLiteral("dtpDatum"), QStringLiteral("datum"), QStringLiteral("Dátum"),
                               form);

    const QStringList &fields = TripPickFields();
    for (int i = 0; i < fields.size(); ++i) {
        QComboBox *box = m_binder->addChoice(QLatin1String(PickNames[i]), fields[i],
                                             QString::fromUtf8(PickLabels[i]),
                                             TripPickList(m_trips->database(), fields[i]), form);
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, box] { correctCase(box); });
        m_pickBoxes.append(box);
        // The purpose is plain text without a pick list, but its row belongs directly below the
        // first pick field.
        if (i == 0)
            m_binder->addText(QStringLiteral("edCel"), QStringLiteral("cel"), QStringLiteral("Az út célja"),
                              form);
    }

    m_km = m_binder->addNumber(QStringLiteral("edKm"), QStringLiteral("km"), QStringLiteral("Km"), form);
    QFont bold = m_km->font();
    bold.setBold(true);
    m_km->setFont(bold);
    m_departure = m_binder->addNumber(QStringLiteral("edKmoraIndul"), QStringLiteral("kmora_indul"),
                                      QStringLiteral("Km.óra indulás"), form);
    m_arrival = m_binder->addNumber(QStringLiteral("edKmoraErkez"), QStringLiteral("kmora_erkez"),
                                    QStringLiteral("Km.óra érkezés"), form);
    m_contradictions = new QLabel(this);
    m_contradictions->setObjectName(QStringLiteral("lblEllentmondas"));
    m_contradictions->setWordWrap(true);
    m_contradictions->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_contradictions->hide();
    form->addRow(QString(), m_contradictions);
    // completeReadings() queries the database and can throw; the guard keeps the exception from
    // passing through Qt's signal handling.
    for (NumericEdit *box : {m_km, m_departure, m_arrival})
        connect(box, &QLineEdit::editingFinished, this,
                [this] { RunGuarded([this] { completeReadings(); }); });

    m_driver = m_binder->addLookup(QStringLiteral("cbDolgozo"), QStringLiteral("dolgozo"),
                                   QStringLiteral("Gk.vezető"), form);

    m_return = new QCheckBox(QStringLiteral("Retúr?"), this);
    m_return->setObjectName(QStringLiteral("chkRetur"));
    QCheckBox *privateTrip = m_binder->addCheck(QStringLiteral("chkMaganut"), QStringLiteral("maganut"),
                                                QStringLiteral("Magánút"), form);
    form->addRow(QString(), m_return);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    const OkCancelButtons buttons = AddOkCancelRow(this, layout, QStringLiteral(":/dialog.svg"));
    auto *fromList = new QPushButton(QStringLiteral("Listából"), this);
    fromList->setObjectName(QStringLiteral("btnListabol"));
    // Push buttons in a dialog are auto-default, so without this the button would take over the
    // Enter key from OK when it has the focus.
    fromList->setAutoDefault(false);
    // The button joins the OK row, which must still be the last item of the layout at this point.
    layout->itemAt(layout->count() - 1)->layout()->addWidget(fromList);
    connect(fromList, &QPushButton::clicked, this, [this] { RunGuarded([this] { fromRouteList(); }); });

    // Enter order: date, whom, purpose, the four places, km and the readings, driver,
    // private trip, return trip, OK, Mégsem, Listából.
    QList<QWidget *> order{m_date, m_pickBoxes.first(), m_binder->control(QStringLiteral("cel"))};
    for (QComboBox *box : m_pickBoxes.mid(1))
        order << box;
    order << m_km << m_departure << m_arrival << m_driver << privateTrip << m_return << buttons.ok
          << buttons.cancel << fromList;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    m_binder->load();
    // This has to follow load(), which fills the date and the departure that are read here. A
    // stored trip, or a new one that already has a departure, keeps what it has.
    if (m_trips->isNewRow(m_row) && m_departure->value().isNull())
        proposeDeparture();
    checkContradictions();
    connect(m_date, &QDateEdit::dateChanged, this, [this] {
        RunGuarded([this] {
            // If 12 000 was proposed and the user typed 12 010, the values differ and a new date
            // leaves the typed reading alone.
            if (m_trips->isNewRow(m_row) && !m_proposed.isNull() && m_departure->value() == m_proposed)
                proposeDeparture();
            checkContradictions();
        });
    });
    m_date->setFocus();
    FormBehaviour::Attach(this, FormBehaviour::Placement::Position);
}

Tfrm_Utnyilv_Szerkeszt::~Tfrm_Utnyilv_Szerkeszt()
{
    // Closing hides the dialog after this destructor, and the box that then loses the
    // focus finishes its editing: nothing of this dialog may run by then.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->disconnect(this);
}

QComboBox *Tfrm_Utnyilv_Szerkeszt::pickBox(const QString &field) const
{
    // An unknown field name gives a null pointer, which the caller has to expect.
    const int i = TripPickFields().indexOf(field);
    return i < 0 ? nullptr : m_pickBoxes[i];
}

// Takes over the spelling already in the list: with "Budapest" among the items, a typed "budapest"
// becomes "Budapest". A text that matches no item stays as typed.
void Tfrm_Utnyilv_Szerkeszt::correctCase(QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    const QString corrected = CaseCorrected(box->currentText(), items);
    if (corrected != box->currentText())
        box->setEditText(corrected);
}

void Tfrm_Utnyilv_Szerkeszt::fromRouteList()
{
    TripRoute route;
    if (!PickRoute(m_trips->database(), route, this))
        return;
    // What is typed elsewhere in the dialog stays.
    m_binder->store(RecordBinder::Store::Lenient);
    SetTripRoute(m_trips, m_row, route);
    // The route was written into the row, not the controls, so they are loaded again. Without the
    // store() before it, this load would replace unsaved typing with the row's older values.
    m_binder->load();
}

TripReadings Tfrm_Utnyilv_Szerkeszt::readings() const
{
    // An empty km box becomes 0, which CompletedReadings() takes as not given.
    return {m_departure->value(), m_arrival->value(), m_km->value().toInt()};
}

void Tfrm_Utnyilv_Szerkeszt::showReadings(const TripReadings &readings)
{
    m_departure->setValue(readings.departure);
    m_arrival->setValue(readings.arrival);
    m_km->setValue(readings.km);
}

void Tfrm_Utnyilv_Szerkeszt::completeReadings()
{
    // Setting a box from code does not emit editingFinished, so this does not call itself again.
    showReadings(CompletedReadings(readings()));
    checkContradictions();
}

void Tfrm_Utnyilv_Szerkeszt::checkContradictions()
{
    // A null utnyilv makes the check treat the trip as new, that is, as the last one of its day.
    const QStringList found = ReadingContradictions(
        m_trips->database(), m_trips->value(m_row, QStringLiteral("jarmu")).toInt(), m_date->date(),
        m_trips->value(m_row, QStringLiteral("utnyilv")), readings());
    // A reading is not broken at its thousands blank.
    static const QRegularExpression numberBlank(QStringLiteral("(\\d) (\\d)"));
    // Each match uses up both of its digits, which is enough for groups of three: "1 234 567"
    // matches at "1 2" and "4 5". contradictions() turns these blanks back into ordinary ones.
    m_contradictions->setText(
        found.join(QLatin1Char('\n'))
            .replace(numberBlank, QStringLiteral("\\1") + QChar(0x00A0) + QStringLiteral("\\2")));
    m_contradictions->setVisible(!found.isEmpty());
    // The dialog grows to show every line and shrinks back when they are gone.
    layout()->activate();
    // The layout has just been activated, so the height already reflects the label's new text and
    // visibility. The width stays as the user set it.
    resize(width(), layout()->totalHeightForWidth(width()));
}

void Tfrm_Utnyilv_Szerkeszt::proposeDeparture()
{
    // The proposal is remembered so that a later change of date can tell it from a typed reading.
    // It is null when no earlier arrival exists.
    m_proposed = ProposedDeparture(m_trips->database(),
                                   m_trips->value(m_row, QStringLiteral("jarmu")).toInt(), m_date->date());
    m_departure->setValue(m_proposed);
}

QString Tfrm_Utnyilv_Szerkeszt::contradictions() const
{
    return m_contradictions->text().replace(QChar(0x00A0), QLatin1Char(' '));
}

void Tfrm_Utnyilv_Szerkeszt::store()
{
    // Corrects and completes once more, because saving must not depend on editingFinished having
    // run for the last edited box.
    for (QComboBox *box : std::as_const(m_pickBoxes))
        correctCase(box);
    showReadings(CompletedReadings(readings()));
    const ReadingMismatch mismatch = CheckReadings(readings());
    // Thrown before the binder stores, so a mismatch leaves the row as it was; the error carries
    // the control of the field to correct.
    if (!mismatch.message.isEmpty())
        throw EntryError(mismatch.message, m_binder->control(mismatch.field));
    m_binder->store();
}

bool Tfrm_Utnyilv_Szerkeszt::save()
{
    // store() comes first because SaveTrip() works from the row, not the controls. SaveTrip()
    // takes m_row by reference and may change it.
    const bool saved = RunGuarded([this] {
        store();
        SaveTrip(m_trips, m_row, m_return->isChecked());
    });
    // A failed save read the table again and moved the row: the controls follow it.
    m_binder->setRow(m_row);
    return saved;
}

void Tfrm_Utnyilv_Szerkeszt::accept()
{
    // After a failed save the dialog stays open with the user's entries.
    if (save())
        QDialog::accept();
}

void Tfrm_Utnyilv_Szerkeszt::reject()
{
    // Escape and the window's close button end up here too, so the row does not remain in insert
    // or edit state.
    m_trips->cancel();
    QDialog::reject();
}
