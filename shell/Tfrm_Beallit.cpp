#include "Tfrm_Beallit.h"

#include "AppError.h"
#include "DbTable.h"
#include "DialogButtons.h"
#include "ErrorSink.h"
#include "FormBehaviour.h"
#include "Globals.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
QString defaultPicker(QWidget *parent, const QString &title, const QString &current)
{
    return QFileDialog::getExistingDirectory(parent, title, current);
}
}  // namespace

Tfrm_Beallit::Tfrm_Beallit(QSqlDatabase db, QWidget *parent)
    : QDialog(parent)
    , m_table(std::make_unique<DbTable>(QStringLiteral("beallit"), nullptr, db))
    , m_pickFolder(defaultPicker)
{
    setObjectName(QStringLiteral("frm_Beallit"));
    setWindowTitle(QStringLiteral("Beállítások"));

    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("PageControl1"));
    auto *page = new QWidget(tabs);
    auto *pageLayout = new QVBoxLayout(page);
    tabs->addTab(page, QStringLiteral("Általános"));
    layout->addWidget(tabs);

    m_teljesKep = new QCheckBox(QStringLiteral("Megnyitáskor teljes képernyő"), page);
    m_teljesKep->setObjectName(QStringLiteral("cbTeljesKep"));
    m_jelszo = new QCheckBox(QStringLiteral("Belépésnél jelszót kér"), page);
    m_jelszo->setObjectName(QStringLiteral("cbVanbelep"));
    m_figyelmeztet = new QCheckBox(QStringLiteral("Automatikus figyelmeztetés lejáró kötelező tételekre"), page);
    m_figyelmeztet->setObjectName(QStringLiteral("cbFigyelmeztet"));
    pageLayout->addWidget(m_teljesKep);
    pageLayout->addWidget(m_jelszo);
    pageLayout->addWidget(m_figyelmeztet);

    m_utvonal = addFolderRow(page, QStringLiteral("Adatbázis elérési útvonala"), QStringLiteral("Utvonal"),
                             QStringLiteral("Adatbázis mappa választás"));

    pageLayout->addWidget(new QLabel(QStringLiteral("Mentés gyakorisága (nap)"), page));
    m_archivnap = new QLineEdit(page);
    m_archivnap->setObjectName(QStringLiteral("edArchivnap"));
    // Only what can form an integer: digits and a sign.
    m_archivnap->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[+-]?[0-9]{0,9}")), m_archivnap));
    m_archivnap->setMaximumWidth(100);
    pageLayout->addWidget(m_archivnap);
    connect(m_archivnap, &QLineEdit::editingFinished, this, [this] {
        RunGuarded([this] {
            if (!archivnapValid())
                throw AppError("Invalid input value: '" + m_archivnap->text() + "' nem egész szám");
        });
    });

    m_mentesUtvonal = addFolderRow(page, QStringLiteral("Adatbázis mentési útvonala"),
                                   QStringLiteral("MentesUtvonal"), QStringLiteral("Adatbázis mentés mappa választás"));
    pageLayout->addStretch();

    AddOkCancelRow(this, layout, QStringLiteral(":/dialog.svg"));
    setFixedSize(sizeHint().expandedTo(QSize(520, 0)));

    // The first settings row goes into editing; an empty table gets a new row.
    m_table->open();
    if (m_table->rowCount() == 0)
        m_row = m_table->insertNew();
    m_jelszo->setChecked(m_table->value(m_row, QStringLiteral("vanbelep")).toString() == QLatin1String("I"));
    const QVariant napok = m_table->value(m_row, QStringLiteral("archivnap"));
    m_archivnap->setText(napok.isNull() ? QString() : QString::number(napok.toInt()));

    const AppState &g = G();
    m_teljesKep->setChecked(g.FullScreenStart);
    m_figyelmeztet->setChecked(g.StartupWarning);
    m_mentesUtvonal->setText(g.BackupFolder);
    m_utvonal->setText(g.DatabaseFolder);

    FormBehaviour::Attach(this, FormBehaviour::Placement::Position);
}

Tfrm_Beallit::~Tfrm_Beallit() = default;

QLineEdit *Tfrm_Beallit::addFolderRow(QWidget *page, const QString &label, const QString &name,
                                      const QString &title)
{
    page->layout()->addWidget(new QLabel(label, page));
    auto *row = new QHBoxLayout;
    auto *edit = new QLineEdit(page);
    edit->setObjectName("ed" + name);
    auto *button = new QPushButton(QStringLiteral("..."), page);
    button->setObjectName("btn" + name);
    button->setFixedWidth(32);
    row->addWidget(edit);
    row->addWidget(button);
    static_cast<QBoxLayout *>(page->layout())->addLayout(row);
    connect(button, &QPushButton::clicked, this, [this, edit, title] {
        const QString chosen = m_pickFolder(this, title, edit->text());
        if (!chosen.isEmpty())
            edit->setText(chosen);
    });
    return edit;
}

bool Tfrm_Beallit::archivnapValid() const
{
    const QString text = m_archivnap->text().trimmed();
    bool ok = true;
    if (!text.isEmpty())
        text.toInt(&ok);
    return ok;
}

void Tfrm_Beallit::accept()
{
    const bool posted = RunGuarded([this] {
        if (!archivnapValid())
            throw AppError("Invalid input value: '" + m_archivnap->text() + "' nem egész szám");
        AppState &g = G();
        g.FullScreenStart = m_teljesKep->isChecked();
        g.DatabaseFolder = m_utvonal->text();
        g.BackupFolder = m_mentesUtvonal->text();
        m_table->setValue(m_row, QStringLiteral("vanbelep"),
                          m_jelszo->isChecked() ? QStringLiteral("I") : QStringLiteral("N"));
        const QString napok = m_archivnap->text().trimmed();
        m_table->setValue(m_row, QStringLiteral("archivnap"), napok.isEmpty() ? QVariant() : QVariant(napok.toInt()));
        m_table->post();
        g.StartupWarning = m_figyelmeztet->isChecked();
    });
    if (posted)
        QDialog::accept();
}

void Tfrm_Beallit::reject()
{
    m_table->cancel();
    QDialog::reject();
}
