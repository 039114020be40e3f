#include "Tfrm_Utnyilv_Szerkeszt.h"

#include "DbTable.h"
#include "DialogButtons.h"
#include "ErrorSink.h"
#include "FormBehaviour.h"
#include "NumericEdit.h"
#include "RecordFields.h"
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
    m_date = NewDatePicker(m_trips->dateValue(m_row, QStringLiteral("datum")), this);
    m_date->setObjectName(QStringLiteral("dtpDatum"));
    form->addRow(QStringLiteral("Dátum"), m_date);

    const QStringList &fields = TripPickFields();
    for (int i = 0; i < fields.size(); ++i) {
        auto *box = new QComboBox(this);
        box->setObjectName(QLatin1String(PickNames[i]));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->lineEdit()->setMaxLength(RecordField(m_trips, fields[i]).size);
        box->addItems(TripPickList(m_trips->database(), fields[i]));
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, box] { correctCase(box); });
        form->addRow(QString::fromUtf8(PickLabels[i]), box);
        m_pickBoxes.append(box);
    }

    m_km = new NumericEdit(RecordField(m_trips, QStringLiteral("km")), QStringLiteral("Km"), this);
    m_km->setObjectName(QStringLiteral("edKm"));
    QFont bold = m_km->font();
    bold.setBold(true);
    m_km->setFont(bold);
    form->addRow(QStringLiteral("Km"), m_km);

    m_driver = new QComboBox(this);
    m_driver->setObjectName(QStringLiteral("cbDolgozo"));
    FillLookup(m_driver, m_trips->database(),
               QStringLiteral("SELECT dolgozo, dolgozo_nev FROM dolgozo ORDER BY dolgozo;"),
               m_trips->value(m_row, QStringLiteral("dolgozo")));
    form->addRow(QStringLiteral("Gk.vezető"), m_driver);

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

    loadRoute();
    m_date->setFocus();
    FormBehaviour::Attach(this, FormBehaviour::Placement::Position);
}

QComboBox *Tfrm_Utnyilv_Szerkeszt::pickBox(const QString &field) const
{
    const int i = TripPickFields().indexOf(field);
    return i < 0 ? nullptr : m_pickBoxes[i];
}

void Tfrm_Utnyilv_Szerkeszt::loadRoute()
{
    const QStringList &fields = TripPickFields();
    for (int i = 0; i < fields.size(); ++i)
        m_pickBoxes[i]->setEditText(m_trips->value(m_row, fields[i]).toString());
    m_km->setValue(m_trips->value(m_row, QStringLiteral("km")));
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
    SetTripRoute(m_trips, m_row, route);
    loadRoute();
}

void Tfrm_Utnyilv_Szerkeszt::store()
{
    m_trips->setValue(m_row, QStringLiteral("datum"), m_date->date());
    const QStringList &fields = TripPickFields();
    for (int i = 0; i < fields.size(); ++i) {
        correctCase(m_pickBoxes[i]);
        m_trips->setValue(m_row, fields[i], m_pickBoxes[i]->currentText());
    }
    m_trips->setValue(m_row, QStringLiteral("km"), m_km->checkedValue());
    m_trips->setValue(m_row, QStringLiteral("dolgozo"), LookupKey(m_driver));
}

bool Tfrm_Utnyilv_Szerkeszt::save()
{
    return RunGuarded([this] {
        store();
        SaveTrip(m_trips, m_row, m_return->isChecked());
    });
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
