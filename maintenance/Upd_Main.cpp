/*
 * Builds the maintenance window and starts its jobs: index maintenance, version upgrade, Paradox
 * import and transfers between SQLite and PostgreSQL. A click takes the location from the
 * connection fields, may ask for a server password and an administrator login, then calls the job
 * with the window itself as its progress receiver. The job runs inside the click handler and
 * reports through start(), advance(), status(), error() and info(). Once a job has been called,
 * finishJob() returns the bar and the status line to idle. Dialogs are reached through three
 * replaceable functions, so the same paths can run without a user.
 */
#include "Upd_Main.h"

#include "AppError.h"
#include "archive/Archive.h"
#include "core/Database.h"
#include "jobs/DatabaseTransfer.h"
#include "DbConnectionFields.h"
#include "DbSettings.h"
#include "Folders.h"
#include "Globals.h"
#include "jobs/IndexMaintenance.h"
#include "Messages.h"
#include "core/OpenWithPassword.h"
#include "core/OwnerData.h"
#include "paradox/ParadoxImport.h"
#include "Upd_Attoltes.h"
#include "Upd_AttoltesEredmeny.h"
#include "Upd_Belepes.h"
#include "jobs/VersionUpgrade.h"

#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {
// An empty string comes back when the user cancels, and runParadoxImport() takes that as its sign
// to stop.
QString defaultPicker(QWidget *parent, const QString &title, const QString &current)
{
    return QFileDialog::getExistingDirectory(parent, title, current);
}

bool defaultTransferAsker(Tfrm_UpdAttoltes &dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

bool defaultLoginAsker(Tfrm_UpdBelepes &dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

// Whether location can be reached, its password asked when the server wants one;
// false when the user cancelled the question. Throws DbError for other failures.
bool ConnectWithPassword(DbLocation &location)
{
    // The probe has a connection name of its own and is closed again below: it only proves that
    // the location can be reached. The job opens its own connection later from the same location.
    const QString probe = QStringLiteral("FlottixUpdProbe");
    const bool connected = OpenWithPassword(
        location, [&probe](const DbLocation &target) { return Database::Connect(target, probe); }, AskDbPassword);
    Database::Close(probe);
    return connected;
}
}  // namespace

Tfrm_UpdMain::Tfrm_UpdMain(QWidget *parent)
    : QDialog(parent), m_database(new DbConnectionFields(this)), m_status(new QLabel(this)),
      m_progress(new QProgressBar(this)),
      m_maintenance(new QPushButton(QStringLiteral("Karbantartás"), this)),
      m_upgrade(new QPushButton(QStringLiteral("Verzióváltás"), this)),
      m_paradoxImport(new QPushButton(QStringLiteral("Importálás Paradox adatbázisból"), this)),
      m_transferToServer(new QPushButton(QStringLiteral("Áttöltés PostgreSQL-re"), this)),
      m_transferToFile(new QPushButton(QStringLiteral("Áttöltés SQLite fájlba"), this)),
      m_close(new QPushButton(QStringLiteral("Bezárás"), this)), m_help(new QPlainTextEdit(this)),
      m_pickFolder(defaultPicker), m_askTransfer(defaultTransferAsker), m_askLogin(defaultLoginAsker)
{
    setObjectName(QStringLiteral("frm_UpdMain"));
    setWindowTitle(QStringLiteral("Flottix program adatbázis karbantartás V") + VersionText());

    m_database->setObjectName(QStringLiteral("dbAdatbazis"));
    m_database->setLocation(ReadDbLocation());
    // The lambda reads m_pickFolder at the moment of the call, so a picker set later with
    // setFolderPicker() serves the connection fields too. Handing over m_pickFolder itself would
    // fix the default picker here.
    m_database->setFolderPicker([this](QWidget *parent, const QString &title, const QString &current) {
        return m_pickFolder(parent, title, current);
    });
    // The label of the folder field has no name the window could search for, so it is found
    // through its buddy, the field it belongs to. If the field is missing, nothing is renamed.
    if (auto *folder = m_database->findChild<QLineEdit *>(QStringLiteral("edUtvonal"))) {
        for (QLabel *label : m_database->findChildren<QLabel *>()) {
            if (label->buddy() == folder)
                label->setObjectName(QStringLiteral("lblUtvonal"));
        }
    }

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setPixmap(QPixmap(QStringLiteral(":/flottix.svg")).scaled(96, 96, Qt::KeepAspectRatio,
                                                                     Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);

    auto *warning = new QLabel(QStringLiteral("Windows Vista, Windows 7, Windows 8 alatt futtassa a programot "
                                              "RENDSZERGAZDA jogokkal"),
                               this);
    warning->setObjectName(QStringLiteral("lblFigyelem"));
    warning->setAlignment(Qt::AlignCenter);
    warning->setWordWrap(true);

    m_maintenance->setObjectName(QStringLiteral("btnKarbantartas"));
    m_upgrade->setObjectName(QStringLiteral("btnVerziovaltas"));
    m_paradoxImport->setObjectName(QStringLiteral("btnParadoxImport"));
    m_transferToServer->setObjectName(QStringLiteral("btnAttoltesPostgres"));
    m_transferToFile->setObjectName(QStringLiteral("btnAttoltesSqlite"));
    m_close->setObjectName(QStringLiteral("btnBezaras"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text field
    // would then click one of them. Turning this off keeps Enter from starting a job.
    for (QPushButton *button : {m_maintenance, m_upgrade, m_paradoxImport, m_transferToServer, m_transferToFile, m_close})
        button->setAutoDefault(false);

    m_help->setObjectName(QStringLiteral("memoSugo"));
    m_help->setReadOnly(true);
    m_help->setFocusPolicy(Qt::NoFocus);
    m_help->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_help->setPlainText(HelpLines().join(QLatin1Char('\n')));
    m_help->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_help->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_help->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wide and high enough for every line.
    const QFontMetrics metrics(m_help->font());
    // Wrapping and scroll bars are off, so the box itself must fit the text: the widest line sets
    // the width, the number of lines the height.
    int widest = 0;
    for (const QString &line : HelpLines())
        widest = qMax(widest, metrics.horizontalAdvance(line));
    // Both sides need the document margin and the frame, with 8 pixels to spare. With a document
    // margin of 4 and a frame of 1 this is 2 * (4 + 1) + 8 = 18.
    const int margins = 2 * (int(m_help->document()->documentMargin()) + m_help->frameWidth()) + 8;
    m_help->setFixedSize(widest + margins, metrics.lineSpacing() * HelpLines().size() + margins);

    m_status->setObjectName(QStringLiteral("lblStatus"));
    // Reserves one text line even while the status is empty, so the fixed-size window keeps its
    // height when a text comes or goes.
    m_status->setMinimumHeight(m_status->fontMetrics().height());

    m_progress->setObjectName(QStringLiteral("pbFolyamat"));
    // Idle is the value 1, the minimum, not 0. finishJob() and start() go back to the minimum, so
    // this one setting decides where the bar begins.
    m_progress->setMinimum(1);
    m_progress->setMaximum(100);
    m_progress->setValue(1);
    m_progress->setTextVisible(false);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(warning);
    buttons->addWidget(m_maintenance);
    buttons->addWidget(m_upgrade);
    buttons->addWidget(m_paradoxImport);
    buttons->addWidget(m_transferToServer);
    buttons->addWidget(m_transferToFile);
    buttons->addWidget(m_close);
    buttons->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(logo, 0, Qt::AlignTop);
    middle->addLayout(buttons, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_database);
    layout->addLayout(middle);
    layout->addWidget(m_help);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_maintenance, &QPushButton::clicked, this, &Tfrm_UpdMain::runMaintenance);
    connect(m_upgrade, &QPushButton::clicked, this, &Tfrm_UpdMain::runUpgrade);
    connect(m_paradoxImport, &QPushButton::clicked, this, &Tfrm_UpdMain::runParadoxImport);
    // The two transfer buttons share one method; the lambda supplies the target engine, which the
    // clicked signal cannot carry.
    connect(m_transferToServer, &QPushButton::clicked, this, [this] { runTransfer(DbEngine::PostgreSQL); });
    connect(m_transferToFile, &QPushButton::clicked, this, [this] { runTransfer(DbEngine::SQLite); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    // The location was set before this connection existed, so the direct call that follows brings
    // the import button into line with the configured engine. Later changes arrive through the
    // signal.
    connect(m_database, &DbConnectionFields::changed, this, &Tfrm_UpdMain::offerParadoxImport);
    offerParadoxImport();

    // The window takes its final size first, since the centring below uses its geometry. On an
    // available width of 1920 a window 500 wide starts 710 from the left edge.
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

// The caption is built from this text, and the layout test compares the whole caption, so a new
// version has to be changed there as well.
QString Tfrm_UpdMain::VersionText()
{
    return QStringLiteral("4.3.0.155");
}

QStringList Tfrm_UpdMain::HelpLines()
{
    // Each entry is one row of the help box, whose height is computed from the number of entries.
    // The layout test expects ten.
    return {
        QStringLiteral("Lépések, ha új verziót kíván telepíteni:"),
        QString(),
        QStringLiteral("1. Ellenőrizze, hogy egyetlen számítógépen se fusson a Flottix program."),
        QStringLiteral("2. Nyomja meg a verzióváltás gombot a frissítéshez."),
        QStringLiteral("3. Nyomja meg a karbantartás gombot az adatbázis hibajavításához, optimalizálásához."),
        QString(),
        QStringLiteral("Lépések, ha adatbázisa sérült, vagy csak lassabban fut a program:"),
        QString(),
        QStringLiteral("1. Ellenőrizze, hogy egyetlen számítógépen se működjön a Flottix program."),
        QStringLiteral("2. Nyomja meg a karbantartás gombot az adatbázis hibajavításához, optimalizálásához."),
    };
}

bool Tfrm_UpdMain::jobLocation(DbLocation &location)
{
    // Field problems come first, so no connection is tried with an incomplete location. The focus
    // moves only after the message has been shown.
    const QString problem = m_database->problem();
    if (!problem.isEmpty()) {
        ShowError(problem, this);
        if (QWidget *field = m_database->problemField())
            field->setFocus();
        return false;
    }
    // The fields are copied into the caller's location, which ConnectWithPassword() may then
    // complete for the job. For SQLite the return below stops at its first condition: nothing is
    // opened, and a missing folder or file is left for the job to find.
    location = m_database->location();
    // A server that wants a password not found in ~/.pgpass gets it asked here; it
    // stays in memory for this job.
    return location.engine != DbEngine::PostgreSQL || ConnectWithPassword(location);
}

bool Tfrm_UpdMain::administratorLoggedIn(const DbLocation &location)
{
    const QString connection = QStringLiteral("FlottixUpdLogin");
    // Locals are destroyed in reverse order, so the login dialog and db, which hold the
    // connection, are gone before this guard closes it. Declared after db, the guard would close a
    // connection still in use, which Qt warns about.
    const auto close = qScopeGuard([&connection] { Database::Close(connection); });
    QSqlDatabase db;
    try {
        db = Database::Connect(location, connection);
    } catch (const DbError &) {
        // Missing or unreadable: the job says so.
        return true;
    }
    // Stays false when the setting cannot be read because the table or the field does not exist,
    // so such a database goes on without a login.
    bool required = false;
    try {
        // A failure here is judged by the schema. If beallit has a vanbelep field, the setting
        // exists but could not be read, and the job is refused. If beallit has no such field, the
        // code falls through with required still false and the job may run.
        required = ReadLoginRequired(db);
    } catch (const DbError &e) {
        // An older database without the setting asks for no login; any other failure
        // to read it (a busy or damaged database) stops the job.
        if (Database::TableNames(db).contains(QStringLiteral("beallit"), Qt::CaseInsensitive)
            && Database::FieldNames(db, QStringLiteral("beallit")).contains(QStringLiteral("vanbelep"),
                                                                             Qt::CaseInsensitive)) {
            ShowError(QStringLiteral("A beállítások nem olvashatók, ezért nem dönthető el, kell-e "
                                     "rendszergazdai belépés; a művelet nem indult el.\r\n")
                          + e.message(),
                      this);
            return false;
        }
    }
    if (!required)
        return true;
    // The dialog checks the typed pair on this same connection, so the users are those of the
    // database the job is about to replace or move.
    Tfrm_UpdBelepes dialog(db, this);
    return m_askLogin(dialog);
}

// Runs for each change of the connection fields. The tooltip is emptied again for SQLite,
// otherwise the reason for the disabled button would stay on the enabled one.
void Tfrm_UpdMain::offerParadoxImport()
{
    const bool server = m_database->location().engine == DbEngine::PostgreSQL;
    m_paradoxImport->setEnabled(!server);
    m_paradoxImport->setToolTip(server ? QStringLiteral("A Paradox adatbázis importálása csak helyi adatbázis "
                                                        "fájlba (SQLite mappába) lehetséges.")
                                       : QString());
}

void Tfrm_UpdMain::runMaintenance()
{
    try {
        DbLocation location;
        if (!jobLocation(location))
            return;
        // A typed folder that does not exist is reported by the folder's own run.
        if (location.engine == DbEngine::SQLite)
            RunIndexMaintenance(location.folder, *this);
        else
            RunIndexMaintenance(location, *this);
    } catch (const AppError &e) {
        ShowError(e.message(), this);
    }
    // Reached after success and after a caught error alike. An error message is therefore shown
    // while the bar still stands where the job stopped, and the window turns idle only afterwards.
    finishJob();
}

void Tfrm_UpdMain::runUpgrade()
{
    try {
        DbLocation location;
        if (!jobLocation(location) || !administratorLoggedIn(location))
            return;
        // A database folder keeps its archives in its own "Archiv" folder; a server's
        // go to the archive folder beside the INI file.
        const UpgradeResult result = location.engine == DbEngine::SQLite
                                         ? RunVersionUpgrade(location.folder, *this)
                                         : RunVersionUpgrade(location, ArchiveFolder(G().BaseFolder), *this);
        // There are three outcomes: a run without failed steps is shown as information, a run with
        // failed steps shows its text as an error, and an upgrade that did not run adds no message
        // here.
        if (result.ran && result.failedSteps.isEmpty())
            ShowInfo(UpgradeDoneMessage(result), this);
        else if (result.ran)
            ShowError(UpgradeDoneMessage(result), this);
    } catch (const AppError &e) {
        ShowError(e.message(), this);
    }
    finishJob();
}

void Tfrm_UpdMain::runParadoxImport()
{
    // The location is read directly, without the field check of jobLocation(). The engine test
    // below repeats the rule that also disables the button: the import needs a database folder.
    const DbLocation location = m_database->location();
    if (location.engine != DbEngine::SQLite)
        return;
    const QString source =
        m_pickFolder(this, QStringLiteral("A régi (Paradox) adatbázis mappája"), location.folder);
    // The folder is tested first, so cancelling the picker does not lead to a login question.
    if (source.isEmpty() || !administratorLoggedIn(location))
        return;
    try {
        const ImportResult result = RunParadoxImport(
            location.folder, source, *this, [this](ImportQuestion question, const QString &text) {
                // Leaving tables out, or without their old rows, is a warning.
                return AskYesNo(
                    text, QStringLiteral("Megerősítés"),
                    question == ImportQuestion::Replace ? QMessageBox::Question : QMessageBox::Warning, this);
            });
        if (result.ran)
            ShowInfo(ImportSummary(result), this);
    } catch (const AppError &e) {
        ShowError(e.message(), this);
    }
    finishJob();
}

// Works in a fixed order: default source and target, the dialog, the confirmation, passwords and
// login, the move, the result table. Nothing is connected to before the user has confirmed.
void Tfrm_UpdMain::runTransfer(DbEngine targetEngine)
{
    // The window's database file is the source of a move to the server; a move into a
    // file starts from the window's server. Both can be changed in the dialog.
    const DbLocation configured = m_database->location();
    // Both are full copies of the window's location and differ only in engine. With an SQLite
    // folder in the window, the server copy still carries whatever the server fields hold, so the
    // dialog opens with them filled.
    DbLocation file = configured;
    file.engine = DbEngine::SQLite;
    DbLocation server = configured;
    server.engine = DbEngine::PostgreSQL;
    DbLocation target = targetEngine == DbEngine::PostgreSQL ? server : file;
    // Without this a move into a file would offer the window's own database folder as its target.
    // Left empty, the folder has to be typed.
    if (targetEngine == DbEngine::SQLite)
        target.folder.clear();
    DbLocation source = targetEngine == DbEngine::PostgreSQL ? file : server;
    // Slot 1 belongs to moves to PostgreSQL, slot 0 to moves into SQLite. It is a reference, so
    // the assignment below is what the next call finds.
    TransferChoice &choice = m_transferChoices[targetEngine == DbEngine::PostgreSQL ? 1 : 0];
    // From the second time on, the remembered pair replaces both defaults, even if the window's
    // fields have changed since.
    if (choice.typed) {
        source = choice.source;
        target = choice.target;
    }
    {
        Tfrm_UpdAttoltes dialog(targetEngine, source, target, this);
        const bool accepted = m_askTransfer(dialog);
        // Stored before the result is looked at, so a cancelled dialog also opens again with its
        // fields as typed.
        choice = {true, dialog.source(), dialog.target()};
        if (!accepted)
            return;
        // The job works on copies: what ConnectWithPassword() changes in them does not get into
        // the remembered choice.
        source = choice.source;
        target = choice.target;
    }
    if (!AskYesNo(QStringLiteral("Az adatbázis áttöltése\r\ninnen: %1\r\nide: %2\r\nFolytatja?")
                      .arg(QDir::toNativeSeparators(source.displayName()), QDir::toNativeSeparators(target.displayName())),
                  QStringLiteral("Megerősítés"), QMessageBox::Question, this))
        return;
    QList<TransferredTable> tables;
    try {
        // A server that wants a password not found in ~/.pgpass gets it asked here; it
        // stays in memory for this run.
        for (DbLocation *location : {&source, &target}) {
            // The source comes first: it is connected to and its administrator logs in before the
            // target's turn. A refused login thus ends the run before a password for the target is
            // asked.
            if (location->engine == DbEngine::PostgreSQL && !ConnectWithPassword(*location))
                return;
            // The moved database's users decide who may move it.
            if (location == &source && !administratorLoggedIn(source))
                return;
        }
        tables = TransferDatabase(source, target, *this);
    } catch (const AppError &e) {
        // The window returns to idle before the message here, the other way round from the
        // maintenance and the upgrade.
        finishJob();
        ShowError(e.message(), this);
        return;
    }
    finishJob();
    // open() returns at once, so the result cannot be a local variable. It deletes itself when
    // closed, and as a child of the window it goes with the window otherwise.
    auto *result = new Tfrm_UpdAttoltesEredmeny(source, target, tables, this);
    result->setAttribute(Qt::WA_DeleteOnClose);
    result->open();
}

// The maximum is left as the last job set it; only the value and the status text are reset.
void Tfrm_UpdMain::finishJob()
{
    m_progress->setValue(m_progress->minimum());
    status(QString());
}

void Tfrm_UpdMain::start(int maximum)
{
    m_progress->setMaximum(maximum);
    m_progress->setValue(m_progress->minimum());
    // The job runs inside a click handler, so the event loop gets no turn to paint. repaint()
    // draws at once; the same holds in advance() and status().
    m_progress->repaint();
}

void Tfrm_UpdMain::advance(int steps)
{
    // QProgressBar ignores a value above its maximum, so without the limit the bar would stop
    // short. At 42 of 43, a report of 5 steps gives 43. As counting begins at 1, a job that called
    // start(43) is full after 42 steps.
    m_progress->setValue(qMin(m_progress->value() + steps, m_progress->maximum()));
    m_progress->repaint();
}

void Tfrm_UpdMain::status(const QString &text)
{
    m_status->setText(text);
    m_status->repaint();
}

void Tfrm_UpdMain::error(const QString &text)
{
    ShowError(text, this);
}

void Tfrm_UpdMain::info(const QString &text)
{
    ShowInfo(text, this);
}
