#include "Tfrm_Utnyilv_Szerkeszt.h"

#include "DbTable.h"
#include "DialogButtons.h"
#include "ErrorSink.h"
#include "FormBehaviour.h"
#include "FormPlace.h"
#include "LookupCombo.h"
#include "NumericEdit.h"
#include "RecordBinder.h"
#include "Tfrm_TorzsUtvonal.h"
#include "TripLog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Labels and control names of the pick-list fields, in the order of TripPickFields().
const char *const PickLabels[] = {"Kihez/hová", "Honnan", "Honnan cím", "Hová", "Hová cím"};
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
    }

    m_km = m_binder->addNumber(QStringLiteral("edKm"), QStringLiteral("km"), QStringLiteral("Km"), form);
    QFont bold = m_km->font();
    bold.setBold(true);
    m_km->setFont(bold);

    m_driver = m_binder->addLookup(QStringLiteral("cbDolgozo"), QStringLiteral("dolgozo"),
                                   QStringLiteral("Gk.vezető"), form);

    m_return = new QCheckBox(QStringLiteral("Retúr?"), this);
    m_return->setObjectName(QStringLiteral("chkRetur"));
    form->addRow(QString(), m_return);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    const OkCancelButtons buttons = AddOkCancelRow(this, layout, QStringLiteral(":/dialog.svg"));
    auto *fromList = new QPushButton(QStringLiteral("Listából"), this);
    fromList->setObjectName(QStringLiteral("btnListabol"));
    fromList->setAutoDefault(false);
    layout->itemAt(layout->count() - 1)->layout()->addWidget(fromList);
    connect(fromList, &QPushButton::clicked, this, [this] { RunGuarded([this] { fromRouteList(); }); });

    // Enter order: date, the five places, km, driver, return trip, OK, Mégsem, Listából.
    QList<QWidget *> order{m_date};
    for (QComboBox *box : std::as_const(m_pickBoxes))
        order << box;
    order << m_km << m_driver << m_return << buttons.ok << buttons.cancel << fromList;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    m_binder->load();
    m_date->setFocus();
    FormBehaviour::Attach(this, FormBehaviour::Placement::Position);
}

QComboBox *Tfrm_Utnyilv_Szerkeszt::pickBox(const QString &field) const
{
    const int i = TripPickFields().indexOf(field);
    return i < 0 ? nullptr : m_pickBoxes[i];
}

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
    m_binder->load();
}

void Tfrm_Utnyilv_Szerkeszt::store()
{
    for (QComboBox *box : std::as_const(m_pickBoxes))
        correctCase(box);
    m_binder->store();
}

bool Tfrm_Utnyilv_Szerkeszt::save()
{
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
    if (save())
        QDialog::accept();
}

void Tfrm_Utnyilv_Szerkeszt::reject()
{
    m_trips->cancel();
    QDialog::reject();
}
