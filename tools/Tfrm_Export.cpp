/*
 * Lets the user pick fields, options and a target in a modal dialog, then writes a dataset as
 * delimited text, as an Excel workbook or to the clipboard. startExport() settles the file name
 * and hands over to textExport() or excelExport() by its extension; toClipboard() shares the
 * delimited exporter with the text branch. Both delimited runs happen on the GUI thread: the
 * exporter calls back into the dialog, which processes pending events and answers with m_running.
 * That flag is the one channel between the buttons and the loop, so stop() and reject() work by
 * clearing it.
 */
#include "Tfrm_Export.h"

#include "AppError.h"
#include "ErrorSink.h"
#include "ExcelExport.h"
#include "FileError.h"
#include "Folders.h"
#include "FormBehaviour.h"
#include "Messages.h"
#include "ShellOpen.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int DocumentsFolder = 5;

Tfrm_Export::FileAsker &Asker()
{
    // One asker for the whole process, built on first use. While it is empty, askFileName() shows
    // the real save dialog.
    static Tfrm_Export::FileAsker asker;
    return asker;
}

// The user's documents folder as the desktop knows it (xdg-user-dirs).
QString DocumentsPath()
{
    const QString documents = SpecialFolder(DocumentsFolder);
    // When the desktop names no documents folder, the home folder takes its place, so a relative
    // name still gets an absolute base.
    return documents.isEmpty() ? QDir::homePath() : documents;
}

// The name filters of the save dialog and the extension each gives a name typed
// without one.
const QList<QPair<QString, QString>> &FileTypes()
{
    // The order counts: askFileName() takes entry 2 for workbook names and entry 0 for the rest.
    // The empty extension of the last entry means that nothing is appended to the typed name.
    static const QList<QPair<QString, QString>> types = {
        {QStringLiteral("CSV állományok (*.csv)"), QStringLiteral("csv")},
        {QStringLiteral("Text állományok (*.txt)"), QStringLiteral("txt")},
        {QStringLiteral("Excel munkalap (*.xlsx)"), QStringLiteral("xlsx")},
        {QStringLiteral("Minden állomány (*)"), QString()}};
    return types;
}

// A button's id is its position in items, and options() uses that id as an index into its own
// arrays, so a reordered list here needs the same reordering there. The group is no widget and no
// layout adopts it, hence the dialog as its parent.
QButtonGroup *AddRadioGroup(QWidget *dialog, QLayout *layout, const QString &name, const QString &title,
                            const QList<QPair<QString, QString>> &items)
{
    auto *box = new QGroupBox(title);
    box->setObjectName(name);
    auto *boxLayout = new QVBoxLayout(box);
    auto *group = new QButtonGroup(dialog);
    for (int i = 0; i < items.size(); ++i) {
        auto *radio = new QRadioButton(items.at(i).second);
        radio->setObjectName(items.at(i).first);
        group->addButton(radio, i);
        boxLayout->addWidget(radio);
    }
    layout->addWidget(box);
    return group;
}

QCheckBox *AddCheck(QLayout *layout, const QString &name, const QString &text)
{
    auto *check = new QCheckBox(text);
    check->setObjectName(name);
    layout->addWidget(check);
    return check;
}

QPushButton *AddPush(const QString &name, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    // Buttons in a dialog are auto-default unless told otherwise, and a focused one would take
    // over the default role, and Enter with it, from the export button.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

void Tfrm_Export::SetFileAsker(FileAsker asker)
{
    Asker() = std::move(asker);
}

// Keeps a reference to data, which must therefore outlive the dialog. Widgets are created without
// a parent and come to belong to the dialog when their layouts are joined to the outermost one,
// near the end.
Tfrm_Export::Tfrm_Export(ExportDataset &data, const QString &fileName, QWidget *parent)
    : QDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frm_Export"));
    setWindowTitle(QStringLiteral("Határolt szöveg export"));

    // The field list with its two buttons, on the left.
    auto *left = new QVBoxLayout;
    m_fields = new QListWidget;
    m_fields->setObjectName(QStringLiteral("lstMezok"));
    // One row for each field in the order of fields(). ticked() reports by row number alone, so
    // sorting or filtering the rows would attach the ticks to the wrong fields.
    for (const ExportField &field : data.fields()) {
        auto *item = new QListWidgetItem(field.name, m_fields);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Checked);
    }
    m_fields->setMinimumWidth(170);
    left->addWidget(m_fields, 1);
    auto *tickButtons = new QHBoxLayout;
    QPushButton *all = AddPush(QStringLiteral("btnOsszes"), QStringLiteral("Összes"));
    QPushButton *none = AddPush(QStringLiteral("btnEgyikSem"), QStringLiteral("Egyik sem"));
    tickButtons->addWidget(all);
    tickButtons->addWidget(none);
    left->addLayout(tickButtons);
    // The two click handlers hold their own copy of this lambda, because the local one is gone by
    // the time a button is clicked.
    const auto tickAll = [this](Qt::CheckState state) {
        for (int i = 0; i < m_fields->count(); ++i)
            m_fields->item(i)->setCheckState(state);
    };
    connect(all, &QPushButton::clicked, this, [tickAll] { tickAll(Qt::Checked); });
    connect(none, &QPushButton::clicked, this, [tickAll] { tickAll(Qt::Unchecked); });

    // The options on the right.
    auto *right = new QVBoxLayout;
    auto *groups = new QHBoxLayout;
    // These positions match separators in options(): the third button has id 2 and gives the
    // comma.
    m_separator = AddRadioGroup(this, groups, QStringLiteral("rgHatarolo"), QStringLiteral("Határoló karakter"),
                                {{QStringLiteral("rbPontosvesszo"), QStringLiteral("Pontosvessző (;)")},
                                 {QStringLiteral("rbTabulator"), QStringLiteral("Tabulátor")},
                                 {QStringLiteral("rbVesszo"), QStringLiteral("Vessző (,)")},
                                 {QStringLiteral("rbCso"), QStringLiteral("Cső (|)")}});
    m_qualifier = AddRadioGroup(this, groups, QStringLiteral("rgSzovegjelolo"), QStringLiteral("Szövegjelölő"),
                                {{QStringLiteral("rbIdezojel"), QStringLiteral("Idézőjel (\")")},
                                 {QStringLiteral("rbAposztrof"), QStringLiteral("Aposztróf (')")},
                                 {QStringLiteral("rbSemmi"), QStringLiteral("Semmi")}});
    // Starts with the semicolon and no text qualifier. One button has to be checked from the
    // beginning, since an unchecked group reports the id -1.
    m_separator->button(0)->setChecked(true);
    m_qualifier->button(2)->setChecked(true);
    right->addLayout(groups);

    m_memoAsText = AddCheck(right, QStringLiteral("cbTobbsoros"),
                            QStringLiteral("Többsoros mezőket is kiírja (egy sorba cső karakter választással)"));
    m_fieldNames = AddCheck(right, QStringLiteral("cbEredetiNevek"),
                            QStringLiteral("Eredeti mezőneveket használja (nem a megjelenített neveket)"));
    m_noHeader = AddCheck(right, QStringLiteral("cbFejlecNemKell"), QStringLiteral("Fejléc nem kell (az első sorban)"));
    m_openAfter = AddCheck(right, QStringLiteral("cbMegnyitas"), QStringLiteral("Export után megnyitás"));

    auto *fileRow = new QHBoxLayout;
    auto *fileLabel = new QLabel(QStringLiteral("Filenév"));
    m_fileName = new QLineEdit(StartFileName(fileName));
    m_fileName->setObjectName(QStringLiteral("edFilenev"));
    m_fileName->setMinimumWidth(320);
    fileLabel->setBuddy(m_fileName);
    auto *browseButton = new QToolButton;
    browseButton->setObjectName(QStringLiteral("btnTalloz"));
    browseButton->setText(QStringLiteral("..."));
    connect(browseButton, &QToolButton::clicked, this, &Tfrm_Export::browse);
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(m_fileName, 1);
    fileRow->addWidget(browseButton);
    right->addLayout(fileRow);

    auto *buttons = new QHBoxLayout;
    m_start = AddPush(QStringLiteral("btnExport"), QStringLiteral("Export indítás"));
    m_start->setDefault(true);
    m_stop = AddPush(QStringLiteral("btnMegallit"), QStringLiteral("Megállít"));
    // Enabled by setRunning() for the length of a delimited run only.
    m_stop->setEnabled(false);
    m_close = AddPush(QStringLiteral("btnBezar"), QStringLiteral("Bezár"));
    buttons->addWidget(m_start);
    buttons->addWidget(m_stop);
    buttons->addWidget(m_close);
    right->addLayout(buttons);

    auto *clipboardRow = new QHBoxLayout;
    m_clipboard = AddPush(QStringLiteral("btnVagolap"), QStringLiteral("Vágólapra!"));
    auto *note = new QLabel(QStringLiteral("Excel munkalapba beilleszthető"));
    note->setObjectName(QStringLiteral("lbVagolap"));
    clipboardRow->addWidget(m_clipboard);
    clipboardRow->addWidget(note, 1);
    right->addLayout(clipboardRow);
    right->addStretch(1);

    connect(m_start, &QPushButton::clicked, this, &Tfrm_Export::startExport);
    connect(m_stop, &QPushButton::clicked, this, &Tfrm_Export::stop);
    // The close button takes the same way as Esc and the window's own close button, so the check
    // for a running export in reject() covers them too.
    connect(m_close, &QPushButton::clicked, this, &Tfrm_Export::reject);
    connect(m_clipboard, &QPushButton::clicked, this, &Tfrm_Export::toClipboard);

    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right, 1);
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("pbExport"));
    m_progress->setValue(0);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_progress);
    // The layout dictates the window size, so the user cannot resize the dialog and it follows its
    // contents.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    FormBehaviour::Attach(this, FormBehaviour::Placement::Position);
}

DelimitedOptions Tfrm_Export::options() const
{
    static const QChar separators[] = {u';', u'\t', u',', u'|'};
    static const QString qualifiers[] = {QStringLiteral("\""), QStringLiteral("'"), QString()};
    DelimitedOptions result;
    // qBound turns the -1 of a group without a checked button into entry 0 and keeps the index
    // within the four separators; the next line does the same for the three qualifiers.
    result.separator = separators[qBound(0, m_separator->checkedId(), 3)];
    result.qualifier = qualifiers[qBound(0, m_qualifier->checkedId(), 2)];
    result.memoAsText = m_memoAsText->isChecked();
    result.fieldNames = m_fieldNames->isChecked();
    result.noHeader = m_noHeader->isChecked();
    result.ticked = ticked();
    return result;
}

QList<bool> Tfrm_Export::ticked() const
{
    QList<bool> result;
    for (int i = 0; i < m_fields->count(); ++i)
        result.append(m_fields->item(i)->checkState() == Qt::Checked);
    return result;
}

// An empty name becomes File001.csv in the documents folder, "lista.csv" becomes lista.csv in that
// folder, and an absolute path comes back unchanged. A relative path with a subfolder is also
// taken from the documents folder.
QString Tfrm_Export::StartFileName(const QString &fileName)
{
    const QString name = fileName.isEmpty() ? QStringLiteral("File001.csv") : fileName;
    if (QFileInfo(name).isAbsolute())
        return name;
    return QDir(DocumentsPath()).filePath(name);
}

QString Tfrm_Export::SuffixForFilter(const QString &filter)
{
    // The filter text must match in full. An unknown filter gives the same empty result as the
    // entry for all files, so no extension is added.
    for (const auto &[name, suffix] : FileTypes()) {
        if (name == filter)
            return suffix;
    }
    return {};
}

// Returns an empty string when the user cancels, which both callers take as "leave things as they
// are". The const_cast is there because a dialog needs a non-const parent.
QString Tfrm_Export::askFileName() const
{
    if (Asker())
        return Asker()(const_cast<Tfrm_Export *>(this), m_fileName->text());
    QFileDialog dialog(const_cast<Tfrm_Export *>(this), QStringLiteral("Mentés"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    for (const auto &type : FileTypes())
        filters << type.first;
    dialog.setNameFilters(filters);
    // A name typed without an extension gets the chosen type's; one typed with an
    // extension is kept as it is.
    const QFileInfo preset(StartFileName(m_fileName->text()));
    const QString presetFilter = ExcelExport::IsExcelFileName(preset.fileName()) ? filters.at(2)
                                                                                 : filters.at(0);
    dialog.selectNameFilter(presetFilter);
    // Set by hand for the first filter, because filterSelected reports the user's choices; the
    // connection below keeps the extension in step with later ones.
    dialog.setDefaultSuffix(SuffixForFilter(presetFilter));
    connect(&dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog](const QString &filter) { dialog.setDefaultSuffix(SuffixForFilter(filter)); });
    dialog.setDirectory(preset.absolutePath());
    dialog.selectFile(preset.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void Tfrm_Export::browse()
{
    const QString chosen = askFileName();
    if (!chosen.isEmpty())
        m_fileName->setText(chosen);
}

// Brackets the two delimited runs: true before the exporter starts, false after the catch blocks,
// so the buttons come back after a reported error as well.
void Tfrm_Export::setRunning(bool running)
{
    m_running = running;
    m_stop->setEnabled(running);
    // While the loop runs only "Megállít" acts.
    m_start->setEnabled(!running);
    m_clipboard->setEnabled(!running);
    m_close->setEnabled(!running);
}

// Only asks for the end. The exporter learns of it at its next keep-going call, and the other
// buttons return when the run reaches setRunning(false).
void Tfrm_Export::stop()
{
    m_running = false;
    m_stop->setEnabled(false);
}

void Tfrm_Export::reject()
{
    // Closing the window during an export stops it; the dialog closes afterwards.
    if (m_running) {
        // Returning without QDialog::reject() leaves the dialog open, as the export further up the
        // call stack still uses its widgets. A later close request finds m_running false and goes
        // through.
        stop();
        return;
    }
    QDialog::reject();
}

void Tfrm_Export::startExport()
{
    // The export loop processes events, so a second start could arrive in the middle of the first.
    if (m_running)
        return;
    if (m_fileName->text().isEmpty()) {
        const QString chosen = askFileName();
        if (chosen.isEmpty())
            return;
        m_fileName->setText(chosen);
    }
    // A name without a folder goes where the field would have started; the documents
    // folder is made when the desktop names one that is not there yet.
    const QString fileName = QFileInfo(StartFileName(m_fileName->text())).absoluteFilePath();
    // Shows the full path in the field, so the user sees where a bare name ends up.
    m_fileName->setText(fileName);
    // Only the documents folder itself is created. For "lista.csv" the folders match and mkpath
    // runs; for a name in another folder they differ and nothing is made.
    if (QFileInfo(fileName).absolutePath() == QFileInfo(DocumentsPath()).absoluteFilePath())
        QDir().mkpath(DocumentsPath());
    // The extension of the final name decides the format, whichever filter was chosen in the save
    // dialog.
    const bool written = ExcelExport::IsExcelFileName(fileName) ? excelExport(fileName)
                                                                : textExport(fileName);
    // After a failure the older file of that name is no export of this one.
    if (written && m_openAfter->isChecked()) {
        ShellOpen(fileName);
        // Opening the result also ends the dialog; without that tick it stays up for another
        // export.
        accept();
    }
}

bool Tfrm_Export::textExport(const QString &fileName)
{
    // The options are read once, before the loop. Ticks changed while events are processed do not
    // affect the export under way.
    DelimitedExport exporter(m_data, options());
    exporter.setKeepGoing([this] {
        // Events first, then the flag: a click on the stop button handled here already counts in
        // the value returned below.
        QApplication::processEvents();
        return m_running;
    });
    exporter.setProgress([this](int done) { m_progress->setValue(done); });
    setRunning(true);
    bool written = false;
    try {
        // A maximum of 0 would turn the bar into an endless busy indicator, so an empty dataset
        // counts as 1. The call stands inside the try so that an exception from the dataset is
        // reported too.
        m_progress->setMaximum(qMax(1, m_data.recordCount()));
        const DelimitedExport::Result result = exporter.writeFile(fileName);
        // Reached only when writeFile() returns without throwing, so after an exception
        // startExport() does not open the file.
        written = true;
        m_progress->setValue(0);
        QString message = QDir::toNativeSeparators(fileName) + QStringLiteral(" file kész.");
        if (result.replaced > 0)
            message += QStringLiteral("\r\n%1 karakter nem írható Windows-1250 kódlappal, helyükön \"?\" áll.")
                           .arg(result.replaced);
        ShowInfo(message, this);
    } catch (const FileError &error) {
        // Handlers are tried in order, so this one has to stay ahead of the broader ones to show
        // its message without the "Hiba: " prefix.
        ShowError(error.message(), this);
    } catch (const AppError &error) {
        ShowError(QStringLiteral("Hiba: ") + error.message(), this);
    } catch (const std::exception &error) {
        ShowError(QStringLiteral("Hiba: ") + QString::fromLocal8Bit(error.what()), this);
    }
    // Reached after success and after the errors handled above, so the bar and the buttons return
    // to their idle state either way.
    m_progress->setValue(0);
    setRunning(false);
    return written;
}

// A workbook takes only the ticked fields; separator, qualifier and the other text options have no
// part in it. m_running is left alone, so the stop button stays disabled meanwhile.
bool Tfrm_Export::excelExport(const QString &fileName)
{
    ExcelExport exporter(m_data, ticked());
    exporter.setProgress([this](int done) { m_progress->setValue(done); });
    m_progress->setMaximum(qMax(1, m_data.recordCount()));
    // The result tells startExport() whether there is a file to open.
    const bool written = RunGuarded([&] { exporter.write(fileName); });
    m_progress->setValue(0);
    return written;
}

// Runs like textExport(), with the same options and the same stop mechanism, but collects the text
// in memory.
void Tfrm_Export::toClipboard()
{
    if (m_running)
        return;
    DelimitedExport exporter(m_data, options());
    exporter.setKeepGoing([this] {
        QApplication::processEvents();
        return m_running;
    });
    exporter.setProgress([this](int done) { m_progress->setValue(done); });
    setRunning(true);
    try {
        m_progress->setMaximum(qMax(1, m_data.recordCount()));
        const QString text = exporter.clipboardText();
        // The clipboard is touched only once the complete text has been returned, so an exception
        // during the export leaves its old contents.
        QApplication::clipboard()->setText(text);
        m_progress->setValue(0);
        ShowInfo(QStringLiteral("Adatok vágólapra másolása kész."), this);
    } catch (const std::exception &error) {
        // One handler serves both kinds: the cast gives null for anything but an AppError, and
        // then the bytes of what() are decoded with the local encoding.
        const auto *appError = dynamic_cast<const AppError *>(&error);
        ShowError(QStringLiteral("Hiba: ")
                      + (appError ? appError->message() : QString::fromLocal8Bit(error.what())), this);
    }
    setRunning(false);
}

void ShowDelimitedExport(ExportDataset &data, const QString &fileName, QWidget *parent)
{
    // exec() blocks until the dialog closes, so data has to stay alive only for the length of this
    // call.
    Tfrm_Export dialog(data, fileName, parent);
    dialog.exec();
}
