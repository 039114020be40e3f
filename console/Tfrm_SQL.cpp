/*
 * Runs SQL text from an editor and shows or reports the outcome. The actions lead to file
 * handling, export or run(), which closes the old result and sends the text either to openQuery,
 * for a single SELECT, or to runScript, for statements ended by semicolons. Queries fill the model
 * behind the grid, and m_queryOpen with the export action follows that state. Scripts are checked
 * in full before a transaction is opened, and m_running blocks a second run or closing while
 * events are processed between statements. SQL errors are shown here, except on a lost connection,
 * when they are thrown on to the caller.
 */
#include "Tfrm_SQL.h"

#include "ActionTable.h"
#include "core/Database.h"
#include "core/DbError.h"
#include "FileError.h"
#include "FormBehaviour.h"
#include "Globals.h"
#include "GridUtils.h"
#include "Messages.h"
#include "QueryDataset.h"
#include "core/QueryResultModel.h"
#include "ResultDelegate.h"
#include "SafeFile.h"
#include "SqlEditor.h"
#include "SqlScript.h"
#include "TextUtils.h"
#include "Tfrm_Export.h"
#include "core/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString SqlError = QStringLiteral("SQL hiba:\r\n");
const QString ScriptUndone = QStringLiteral("\r\n\r\nAz utasítások visszavonva, az adatbázis nem változott.");
constexpr int ResultColumnWidth = 64;
// How much of a statement left without its ";" the message quotes.
constexpr int QuotedLength = 300;

// Names the text after the last ";" that was not run; empty when it holds no statement.
QString NotRun(const SqlScript &script)
{
    // Blanks and comments after the last semicolon count as nothing left over, so "DELETE ...; --
    // done" gives an empty result here.
    if (!HoldsCode(script.rest))
        return QString();
    const QString rest = script.rest.trimmed();
    // A text of exactly 300 characters is quoted whole; from 301 on it is cut and marked with an
    // ellipsis.
    const QString quoted = rest.size() > QuotedLength ? CutText(rest, QuotedLength) + QStringLiteral(" …")
                                                      : rest;
    // The statement is put in by a single arg() call, so a "%1" inside the user's SQL stays as
    // typed.
    return QStringLiteral("Nem futott le: %1\r\n(Egy utasítás a záró \";\" jellel fut le.)").arg(quoted);
}

// Text of an SQL file: UTF-8, or the Windows-1250 of files written on Windows.
QString DecodeSqlFile(const QByteArray &bytes)
{
    // Stateless makes a sequence broken off at the end of the bytes an error at once, instead of
    // keeping it for a further call that does not come.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding happens in this conversion to QString, so hasError() may be asked only after
    // it.
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // One invalid sequence sends the whole file this way. The bytes "T\xfbz" are not valid UTF-8
    // and come out as "Tűz" here.
    QStringDecoder windows1250("windows-1250");
    return windows1250.decode(bytes);
}

}  // namespace

Tfrm_SQL::Tfrm_SQL(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_SQL"));
    setWindowTitle(QStringLiteral("SQL lekérdezés"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    resize(760, 520);

    // Editor, model and grid exist before the tabs that take them and before any action can reach
    // them.
    m_editor = new SqlEditor(this);
    m_editor->setObjectName(QStringLiteral("edSQL"));

    m_model = new QueryResultModel(this);
    m_grid = NewRecordGrid(this, QStringLiteral("grdEredmeny"));
    m_grid->horizontalHeader()->setSectionsClickable(false);
    m_grid->setWordWrap(false);
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new ResultDelegate(m_grid));

    // Has to come before the menus and the toolbar, which are given the action pointers it fills
    // in.
    createActions();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto *menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("mnuFo"));
    QMenu *fileMenu = menuBar->addMenu(QStringLiteral("&Fájl"));
    fileMenu->setObjectName(QStringLiteral("mnuFajl"));
    AddActions(fileMenu, {m_aUj, m_aMegnyit, m_aMent, nullptr, m_aExport, nullptr, m_aBezar});
    QMenu *sqlMenu = menuBar->addMenu(QStringLiteral("&SQL"));
    sqlMenu->setObjectName(QStringLiteral("mnuSQL"));
    AddActions(sqlMenu, {m_aFuttat});
    layout->setMenuBar(menuBar);

    auto *toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("tbSQL"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    AddActions(toolBar,
               {m_aUj, m_aMegnyit, m_aMent, nullptr, m_aExport, nullptr, m_aFuttat, nullptr, m_aBezar});
    layout->addWidget(toolBar);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pcSQL"));
    // The first tab added becomes the current one, so the console opens on the SQL text.
    m_tabs->addTab(m_editor, QStringLiteral("SQL"));
    m_tabs->addTab(m_grid, QStringLiteral("Eredmény"));
    layout->addWidget(m_tabs, 1);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pbFuttat"));
    m_progress->hide();
    layout->addWidget(m_progress);

    auto *editorMenu = new QMenu(this);
    editorMenu->setObjectName(QStringLiteral("pmSQL"));
    AddActions(editorMenu, {m_aFuttat, nullptr, m_aUj, m_aMegnyit, m_aMent});
    // With this policy the editor sends a signal instead of opening its own menu, and the position
    // it sends is relative to the editor, hence mapToGlobal.
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_editor, &QWidget::customContextMenuRequested, this,
            [this, editorMenu](const QPoint &pos) { editorMenu->popup(m_editor->mapToGlobal(pos)); });

    FormBehaviour::Attach(this, FormBehaviour::Placement::Bounds, false);
    // Focus given to the dialog itself goes on to the editor, so typing can start at once.
    setFocusProxy(m_editor);
    m_editor->setFocus();
}

void Tfrm_SQL::createActions()
{
    // Each row hands over the address of its action member to be filled. "aBezar" goes through
    // reject(), as Escape and the window's close button do, so every way of closing meets the same
    // checks.
    CreateActions(this, {
        {&m_aUj, "aUj", QStringLiteral("Új SQL file"), {QKeySequence(QStringLiteral("Ctrl+N"))}, {}, "sql_uj",
         [this] { newFile(); }},
        {&m_aMegnyit, "aMegnyit", QStringLiteral("Megnyit"), {QKeySequence(QStringLiteral("Ctrl+O"))}, {},
         "sql_megnyit", [this] { openFile(); }},
        {&m_aMent, "aMent", QStringLiteral("Mentés"), {QKeySequence(QStringLiteral("Ctrl+S"))}, {}, "sql_ment",
         [this] { saveFile(); }},
        {&m_aExport, "aExport", QStringLiteral("Export"), {QKeySequence(QStringLiteral("Ctrl+E"))}, {},
         "sql_export", [this] { exportResult(); }},
        {&m_aFuttat, "aFuttat", QStringLiteral("Futtat"), {QKeySequence(Qt::Key_F5)}, {}, "sql_futtat",
         [this] { run(); }},
        {&m_aBezar, "aBezar", QStringLiteral("Bezár"), {}, {}, "bezar", [this] { reject(); }},
    });
    // No result is open yet; openQuery enables it and closeQuery disables it again.
    m_aExport->setEnabled(false);
}

QString Tfrm_SQL::SqlFolder()
{
    return G().BaseFolder + QStringLiteral("/SQL");
}

bool Tfrm_SQL::mayDiscardText()
{
    // A text of nothing but blanks is not worth a question, even when the editor counts it as
    // modified.
    if (!m_editor->isModified() || m_editor->text().trimmed().isEmpty())
        return true;
    return AskYesNo(QStringLiteral("Az SQL szöveg módosult, és nincs mentve. Elveti a változásokat?"),
                    QStringLiteral("Megerősítés"), QMessageBox::Question, this);
}

void Tfrm_SQL::newFile()
{
    if (!mayDiscardText())
        return;
    m_editor->clear();
    // Emptying the editor is itself a change, so the flag is reset afterwards. m_fileName stays,
    // and the next save offers that name again.
    m_editor->setModified(false);
}

void Tfrm_SQL::openFile()
{
    // Asked before the dialog opens. Agreeing and then cancelling the dialog still leaves the text
    // as it was, since the editor is changed only after a file has been opened.
    if (!mayDiscardText())
        return;
    // The folder may not exist before its first use, and the dialog is to start in it.
    QDir().mkpath(SqlFolder());
    QFileDialog dialog(this, QStringLiteral("SQL megnyitás"), SqlFolder());
    dialog.setObjectName(QStringLiteral("dlgMegnyit"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("sql"));
    dialog.setNameFilter(QStringLiteral("SQL állományok (*.sql)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().constFirst();
    QFile file(chosen);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(QStringLiteral("A file nem nyitható meg: ") + QDir::toNativeSeparators(chosen)
                      + QStringLiteral("\r\n") + file.errorString(),
                  this);
        return;
    }
    m_editor->setText(DecodeSqlFile(file.readAll()));
    // Loading counts as a change too; without this the next open or close would ask about text
    // nobody typed.
    m_editor->setModified(false);
    m_fileName = chosen;
}

void Tfrm_SQL::saveFile()
{
    QDir().mkpath(SqlFolder());
    QFileDialog dialog(this, QStringLiteral("SQL mentése"), SqlFolder());
    dialog.setObjectName(QStringLiteral("dlgMentes"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("sql"));
    dialog.setNameFilter(QStringLiteral("SQL file-ok (*.sql)"));
    // Offers the file last opened or saved as the target.
    if (!m_fileName.isEmpty())
        dialog.selectFile(m_fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().constFirst();
    // Written beside the old file and put in its place when complete, so a failed
    // save leaves the old file whole; the text stays in the editor either way.
    try {
        SafeFile::WriteWhole(chosen, m_editor->text().toUtf8());
    } catch (const FileError &error) {
        ShowError(error.message(), this);
        return;
    }
    // Reached only when the file was written. After a failed save the text still counts as
    // modified, so closing asks before it is lost.
    m_editor->setModified(false);
    m_fileName = chosen;
}

void Tfrm_SQL::exportResult()
{
    // Keeps the same rule as the disabled action, whatever way the call came.
    if (!m_queryOpen)
        return;
    QueryDataset data(m_model, m_grid);
    ShowDelimitedExport(data, QString(), this);
}

void Tfrm_SQL::run()
{
    // runScript processes events between statements, so a call could arrive while a script is
    // still running.
    if (m_running)
        return;
    // The old result goes first. When the new text fails, no earlier rows are left that could be
    // taken for its result or exported.
    closeQuery();
    const QString text = m_editor->textToRun();
    // Only the first word decides. Text starting with SELECT goes to the engine whole and needs no
    // semicolon, while one starting with WITH runs as a script statement, needs its semicolon and
    // shows no rows.
    if (IsQueryText(text))
        openQuery(text);
    else
        runScript(text);
}

void Tfrm_SQL::openQuery(const QString &text)
{
    // The whole result is read at once, so that no read lock stays on the database
    // while the result is looked at.
    if (!m_model->setQuery(text, Database::Default())) {
        const DbError error = DbError::fromSql(m_model->lastError());
        // A lost database is the program's to tell and to connect again.
        if (Database::MainConnectionLost())
            throw error;
        ShowError(SqlError + error.message(), this);
        return;
    }
    // Set only after the query succeeded; on an error closeQuery's state from run() remains and
    // the SQL tab stays in front.
    m_queryOpen = true;
    m_aExport->setEnabled(true);
    m_tabs->setCurrentWidget(m_grid);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    for (int column = 0; column < m_model->columnCount(); ++column)
        m_grid->setColumnWidth(column, ResultColumnWidth);
}

void Tfrm_SQL::runScript(const QString &text)
{
    // The checks from here to the progress bar only read the text, so a refused script has not
    // touched the database.
    const SqlScript script = SplitSqlScript(text.trimmed());
    // "DELETE FROM a" gives no statements and is named as not run; "-- note" gives neither
    // statements nor a name and gets the general warning; "DELETE FROM a; DELETE FROM b" has one
    // statement and is refused because of its tail.
    const QString notRun = NotRun(script);
    if (script.statements.isEmpty()) {
        // Nothing to run is never reported as a run.
        ShowWarning(notRun.isEmpty() ? QStringLiteral("Nincs futtatható SQL utasítás.") : notRun, this);
        return;
    }
    // The statements run together or not at all: a script whose end is unfinished is
    // not run in part.
    if (!notRun.isEmpty()) {
        ShowWarning(notRun + QStringLiteral("\r\nA parancsok együtt futnak, ezért egyik sem futott le."), this);
        return;
    }
    // The script runs in a transaction of its own; one that ends it would leave the
    // statements after it outside, and an error could no longer undo them.
    for (const QString &statement : script.statements) {
        // Every statement is looked at before the first one runs, so a COMMIT in the last place
        // stops the script as well.
        const QString keyword = TransactionControl(statement);
        if (!keyword.isEmpty()) {
            const QString refusal =
                QStringLiteral("A parancsok egy tranzakcióban futnak, ezért nem lehet köztük %1 utasítás.");
            ShowError(SqlError + refusal.arg(keyword), this);
            return;
        }
    }

    // One step per statement.
    m_progress->setRange(0, int(script.statements.size()));
    // The bar then counts finished statements: two of them take it through 0, 1 and 2.
    m_progress->setValue(0);
    m_progress->show();
    // From here until it is set back, run() and reject() return at once, also when called from an
    // event handled by processEvents below.
    m_running = true;
    m_aFuttat->setEnabled(false);
    // Stays null while nothing fails. The check below asks isNull() and not isEmpty(), so an error
    // with an empty but not null text still counts.
    QString failure;
    try {
        const QSqlDatabase db = Database::Default();
        // Lives only inside the try block. An error leaves the block before commit(), which undoes
        // the statements already run, and no message box waits while the transaction is open.
        Transaction transaction(db);
        for (const QString &statement : script.statements) {
            // Lets the window repaint between statements; during a single long statement it still
            // stands still.
            QCoreApplication::processEvents();
            QSqlQuery query(db);
            if (!query.exec(statement))
                throw DbError::fromSql(query.lastError());
            m_progress->setValue(m_progress->value() + 1);
        }
        transaction.commit();
    } catch (const DbError &error) {
        failure = error.message();
    }
    // Set back before any message or throw, so the console can be used again after a failure too.
    m_running = false;
    m_aFuttat->setEnabled(true);
    if (!failure.isNull()) {
        // The message goes on without the line saying that the statements were undone, and the
        // caller's handler reports it.
        if (Database::MainConnectionLost())
            throw DbError(failure);
        ShowError(SqlError + failure + ScriptUndone, this);
        return;
    }
    // Only success hides the bar. After a failure it stays where it stopped, for instance at 2 of
    // 4 when the third statement failed.
    m_progress->hide();
    ShowInfo(QStringLiteral("SQL futtatás kész."), this);
}

// Clears rows, flag and export action together, so the three do not disagree. Both a new run and
// closing come through here.
void Tfrm_SQL::closeQuery()
{
    m_model->clear();
    m_queryOpen = false;
    m_aExport->setEnabled(false);
}

void Tfrm_SQL::reject()
{
    // A running script ends first; typed text is given up only when the user says so.
    if (m_running || !mayDiscardText())
        return;
    closeQuery();
    QDialog::reject();
}

void ShowSqlConsole(QWidget *parent)
{
    // The console lives only for this call: exec() returns when it is closed, and its text and
    // result go with it.
    Tfrm_SQL console(parent);
    console.exec();
}
