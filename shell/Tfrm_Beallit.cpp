/*
 * Builds the settings dialog and carries out its OK and Cancel. The values come from three places:
 * one row of the table beallit edited through m_binder, the overview settings, and the AppState
 * behind G(). The constructor fills the controls from all three. On OK, accept first checks what
 * was typed, then tries the database if needed, and only after that posts the row and writes the
 * rest, so an early refusal leaves the dialog open with no setting saved. m_databaseOpen splits
 * the paths: when it is false, the row is neither opened, stored, posted nor cancelled.
 */
#include "Tfrm_Beallit.h"

#include "core/Database.h"
#include "DbConnectionFields.h"
#include "DbSettings.h"
#include "core/DbTable.h"
#include "DialogButtons.h"
#include "EntryError.h"
#include "ErrorSink.h"
#include "FormBehaviour.h"
#include "FormPlace.h"
#include "Globals.h"
#include "Messages.h"
#include "NumberFormat.h"
#include "NumericEdit.h"
#include "core/OpenWithPassword.h"
#include "RecordBinder.h"
#include "overview/FuelFlags.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The picker in use until setFolderPicker replaces it. Qt returns an empty string when the user
// cancels, and addFolderRow then keeps the old path.
QString defaultPicker(QWidget *parent, const QString &title, const QString &current)
{
    return QFileDialog::getExistingDirectory(parent, title, current);
}
}  // namespace

// Members are initialised in the order the class declares them, so m_table has to stay declared
// before m_binder, which is given its pointer.
Tfrm_Beallit::Tfrm_Beallit(QSqlDatabase db, QWidget *parent)
    : QDialog(parent), m_table(std::make_unique<DbTable>(QStringLiteral("beallit"), nullptr, db)),
      m_databaseOpen(db.isOpen()), m_binder(new RecordBinder(m_table.get(), 0, this)),
      m_pickFolder(defaultPicker)
{
    setObjectName(QStringLiteral("frm_Beallit"));
    setWindowTitle(QStringLiteral("Beállítások"));

    auto *layout = new QVBoxLayout(this);
    // The dialog follows its content: the database fields differ by engine.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *tabs = new QTabWidget(this);
    m_tabs = tabs;
    tabs->setObjectName(QStringLiteral("PageControl1"));
    tabs->setMinimumWidth(500);
    auto *page = new QWidget(tabs);
    auto *pageLayout = new QVBoxLayout(page);
    tabs->addTab(page, QStringLiteral("Általános"));
    // Added to the layout before the tabs, so the note stands above them.
    if (!m_databaseOpen) {
        auto *note = new QLabel(QStringLiteral("Az adatbázis nem nyitható meg. Adja meg az adatbázis helyét, "
                                               "majd nyomja meg az OK gombot."),
                                this);
        note->setObjectName(QStringLiteral("lblNincsAdatbazis"));
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    layout->addWidget(tabs);

    m_teljesKep = new QCheckBox(QStringLiteral("Megnyitáskor teljes képernyő"), page);
    m_teljesKep->setObjectName(QStringLiteral("cbTeljesKep"));
    pageLayout->addWidget(m_teljesKep);
    m_jelszo = m_binder->addCheck(QStringLiteral("cbVanbelep"), QStringLiteral("vanbelep"),
                                  QStringLiteral("Belépésnél jelszót kér"), pageLayout);
    m_figyelmeztet = new QCheckBox(QStringLiteral("Automatikus figyelmeztetés lejáró kötelező tételekre"),
                                   page);
    m_figyelmeztet->setObjectName(QStringLiteral("cbFigyelmeztet"));
    pageLayout->addWidget(m_figyelmeztet);

    m_connection = new DbConnectionFields(page);
    // The lambda reads m_pickFolder at each call. Passing m_pickFolder itself would copy the
    // default picker, and one set later with setFolderPicker would not reach these fields.
    m_connection->setFolderPicker([this](QWidget *parent, const QString &title, const QString &current) {
        return m_pickFolder(parent, title, current);
    });
    pageLayout->addWidget(m_connection);

    m_archivnap = m_binder->addNumber(QStringLiteral("edArchivnap"), QStringLiteral("archivnap"),
                                      QStringLiteral("Mentés gyakorisága (nap)"), pageLayout);
    m_archivnap->setMaximumWidth(100);
    // The cost norm per km of a private car's business use (the card's "NAV norma").
    m_binder
        ->addNumber(QStringLiteral("edKtgnorma"), QStringLiteral("ktgnorma"),
                    QStringLiteral("Általános költségnorma (Ft/km)"), pageLayout)
        ->setMaximumWidth(100);

    m_mentesUtvonal = addFolderRow(page, QStringLiteral("Adatbázis mentési útvonala"),
                                   QStringLiteral("MentesUtvonal"), QStringLiteral("Adatbázis mentés mappa választás"));
    pageLayout->addStretch();
    addOverviewPage();

    AddOkCancelRow(this, layout, QStringLiteral(":/dialog.svg"));

    if (m_databaseOpen) {
        // The first settings row goes into editing; an empty table gets a new row.
        m_table->open();
        // With a row present m_row stays 0. The binder was built for row 0, so it has to be told
        // the final row before load reads from it.
        if (m_table->rowCount() == 0)
            m_row = m_table->insertNew();
        m_binder->setRow(m_row);
        m_binder->load();
    } else {
        // They live in the database.
        m_jelszo->setEnabled(false);
        m_archivnap->setEnabled(false);
    }

    const AppState &g = G();
    m_teljesKep->setChecked(g.FullScreenStart);
    m_figyelmeztet->setChecked(g.StartupWarning);
    m_mentesUtvonal->setText(g.BackupFolder);
    m_connection->setLocation(g.configuredLocation());

    // A start that fails writes nothing to the INI file, the dialog's position neither.
    FormBehaviour::Attach(this, m_databaseOpen ? FormBehaviour::Placement::Position
                                               : FormBehaviour::Placement::None);
}

// Defined here because the header only forward-declares DbTable, and unique_ptr needs the complete
// type to delete it.
Tfrm_Beallit::~Tfrm_Beallit() = default;

// Makes one number box per entry of FlagSettingKeys and appends it to m_thresholds.
// typedThresholds pairs boxes and keys by index, so both loops must walk the same list in the same
// order.
void Tfrm_Beallit::addOverviewPage()
{
    m_overviewPage = new QWidget(m_tabs);
    m_overviewPage->setObjectName(QStringLiteral("tsAttekintes"));
    auto *form = new QFormLayout(m_overviewPage);
    m_attekintesMutat = new QCheckBox(
        QStringLiteral("Flotta áttekintés a munkaterületen (a következő indítástól)"), m_overviewPage);
    m_attekintesMutat->setObjectName(QStringLiteral("cbAttekintesMutat"));
    m_attekintesMutat->setChecked(OverviewShownSetting());
    form->addRow(m_attekintesMutat);
    form->addRow(new QLabel(QStringLiteral("Figyelendő tankolások:"), m_overviewPage));
    const FlagSettings current = ReadFlagSettings();
    for (const FlagSettingKey &key : FlagSettingKeys()) {
        const QString caption = QString::fromUtf8(key.caption);
        auto *box = new NumericEdit(
            FieldDef{QLatin1String(key.key), FieldType::Int, 0, QLatin1String(IntegerMask)}, caption,
            m_overviewPage);
        box->setObjectName(QStringLiteral("ed") + QLatin1String(key.key));
        box->setMaximumWidth(100);
        // key.member is a pointer to a member of FlagSettings, so the loop reads the right
        // threshold without naming it. typedThresholds writes back through the same pointer.
        box->setValue(current.*key.member);
        form->addRow(caption, box);
        m_thresholds.append(box);
    }
    m_tabs->addTab(m_overviewPage, QStringLiteral("Áttekintés"));
}

// Starts from the stored settings and replaces them one by one with what the boxes hold. The first
// bad box throws, so the caller gets either a full set or none.
FlagSettings Tfrm_Beallit::typedThresholds()
{
    FlagSettings settings = ReadFlagSettings();
    for (int i = 0; i < m_thresholds.size(); ++i) {
        const FlagSettingKey &key = FlagSettingKeys().at(i);
        NumericEdit *box = m_thresholds.at(i);
        // Brings the overview tab to the front before throwing, so the box named in the error is
        // visible when the error is handled.
        const auto refuse = [&](const QString &message) {
            m_tabs->setCurrentWidget(m_overviewPage);
            throw EntryError(message, box);
        };
        QVariant value;
        try {
            value = box->checkedValue();
        } catch (const EntryError &error) {
            // The box's own error already has the right message, but it does not switch the tab,
            // so it is thrown again through refuse.
            refuse(error.message());
        }
        // The null test comes first because an empty value converts to 0, which could lie within
        // the bounds. Both bounds are allowed: with a minimum of 1 and a maximum of 10, 1 and 10
        // pass while 0 and 11 are refused.
        if (value.isNull() || value.toInt() < key.minimum || value.toInt() > key.maximum) {
            refuse(QStringLiteral("%1: %2 és %3 közötti egész számot adjon meg.")
                       .arg(box->caption())
                       .arg(key.minimum)
                       .arg(key.maximum));
        }
        settings.*key.member = value.toInt();
    }
    return settings;
}

// Adds a label, a path field and a "..." button to the page. The page must already have a box
// layout, since the cast below does not check it. The returned field belongs to the page.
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
    // A chosen folder only changes the text of the field. The backup folder in AppState is set by
    // accept, so Cancel needs no undo.
    connect(button, &QPushButton::clicked, this, [this, edit, title] {
        const QString chosen = m_pickFolder(this, title, edit->text());
        if (!chosen.isEmpty())
            edit->setText(chosen);
    });
    return edit;
}

// Opens location under a connection of its own (asking the password when the server
// wants one) and closes it again. On failure the message tells why.
bool Tfrm_Beallit::connectionOpens(DbLocation &location)
{
    // A name of its own keeps the trial apart from the program's open connection. It is the same
    // for each OK, so both the failing and the normal path close it.
    const QString connectionName = QStringLiteral("FlottixSettingsCheck");
    bool opened = false;
    try {
        // A false result without an exception shows no message here; accept then just returns and
        // the dialog stays open.
        opened = OpenWithPassword(location, connectionName);
    } catch (const DbError &error) {
        Database::Close(connectionName);
        ShowError("Adatbázis megnyitása sikertelen\r\n" + error.message(), this);
        return false;
    }
    Database::Close(connectionName);
    return opened;
}

// Runs in stages, each of which may return early: the row's fields, the thresholds, the connection
// fields, the trial connection, then the post. AppState is changed only after all of these have
// passed.
void Tfrm_Beallit::accept()
{
    // A number that is none is refused before anything is tried.
    const bool intervalValid = RunGuarded([this] {
        // Moves the typed values into the table's row without posting. The post waits until the
        // chosen database has been tried.
        if (m_databaseOpen)
            m_binder->store();
    });
    if (!intervalValid)
        return;
    FlagSettings thresholds;
    if (!RunGuarded([this, &thresholds] { thresholds = typedThresholds(); }))
        return;
    const QString problem = m_connection->problem();
    if (!problem.isEmpty()) {
        ShowError(problem, this);
        if (QWidget *field = m_connection->problemField())
            field->setFocus();
        return;
    }
    const DbLocation configured = G().configuredLocation();
    DbLocation chosen = m_connection->location();
    const bool changed = !chosen.sameDatabase(configured);
    // For an unchanged database the configured password is taken over, so a trial after a failed
    // start uses it.
    if (!changed)
        chosen.password = configured.password;
    // With a database open and the location unchanged there is nothing to try. A changed location
    // is tried in either case, and without an open database even an unchanged one is.
    if ((changed || !m_databaseOpen) && !connectionOpens(chosen))
        return;

    const bool posted = RunGuarded([this] {
        if (m_databaseOpen)
            m_table->post();
    });
    if (!posted)
        return;
    QString notWritten;
    // The second write is skipped when the first fails, so one message at most appears. A failure
    // here is reported but does not stop the OK.
    if (!WriteFlagSettings(thresholds, &notWritten)
        || !WriteOverviewShownSetting(m_attekintesMutat->isChecked(), &notWritten))
        ShowError(QStringLiteral("A beállítás nem írható a fájlba.\n") + notWritten, this);
    AppState &g = G();
    g.FullScreenStart = m_teljesKep->isChecked();
    g.BackupFolder = m_mentesUtvonal->text();
    g.StartupWarning = m_figyelmeztet->isChecked();
    if (!m_databaseOpen) {
        // Nothing is open yet: the start goes on with this database. Nothing else
        // writes it when the start goes no further.
        g.setDatabaseLocation(chosen);
        g.NextDatabase.reset();
        // May still hold the text of a failed write above, which must not turn up in the next
        // message.
        notWritten.clear();
        if (!WriteDbLocation(chosen, &notWritten))
            ShowError(QStringLiteral("A beállítás nem írható a fájlba.\n") + notWritten, this);
    } else if (changed) {
        // The running program stays on its database, and so do its commands.
        chosen.password.clear();
        // Running on A with B configured, typing A again counts as changed but needs no switch, so
        // the pending B is dropped. Typing C instead makes C the next database and tells the user.
        if (chosen.sameDatabase(g.databaseLocation())) {
            g.NextDatabase.reset();
        } else {
            g.NextDatabase = chosen;
            ShowInfo(QStringLiteral("Az új adatbázist a program a következő indításkor nyitja meg."), this);
        }
    }
    QDialog::accept();
}

// Gives up the row edit begun in the constructor. AppState and the overview settings are written
// only by accept, so they need no undo.
void Tfrm_Beallit::reject()
{
    if (m_databaseOpen)
        m_table->cancel();
    QDialog::reject();
}
