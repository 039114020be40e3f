/*
 * Builds the form that names a database and converts between its widgets and a DbLocation. The
 * widgets are the only store of the values: setLocation fills them and location reads them back
 * without judging them. check looks for the first wrong value, and problem and problemField each
 * return one half of its answer. Two helpers keep the form consistent: showEngine shows the panel
 * of the chosen engine, and offerSslModes fits the list of TLS modes to the host.
 */
#include "DbConnectionFields.h"

#include "DbSettings.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The dialog returns an empty string when cancelled, which the handler of the pick button takes as
// no change.
QString DefaultPicker(QWidget *parent, const QString &title, const QString &current)
{
    return QFileDialog::getExistingDirectory(parent, title, current);
}

// Gives only the text shown in the list; the mode itself is kept as item data. A mode without a
// caption of its own appears under its libpq name.
QString SslModeCaption(const QString &mode)
{
    if (mode.isEmpty())
        return QStringLiteral("alapértelmezett (prefer)");
    if (mode == QLatin1String("disable"))
        return QStringLiteral("disable (titkosítás nélkül)");
    if (mode == QLatin1String("require"))
        return QStringLiteral("require (titkosított)");
    if (mode == QLatin1String("verify-ca"))
        return QStringLiteral("verify-ca (titkosított, tanúsítvány ellenőrzésével)");
    if (mode == QLatin1String("verify-full"))
        return QStringLiteral("verify-full (titkosított, tanúsítvány és név ellenőrzésével)");
    return mode;
}

// Stands in when the port text is no number; the same value as the default of DbLocation::port.
constexpr int DefaultPort = 5432;

}  // namespace

DbConnectionFields::DbConnectionFields(QWidget *parent)
    : QWidget(parent)
    , m_pickFolder(DefaultPicker)
{
    setObjectName(QStringLiteral("DbConnectionFields"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *engineLabel = new QLabel(QStringLiteral("Adatbázis"), this);
    m_engine = new QComboBox(this);
    m_engine->setObjectName(QStringLiteral("cbMotor"));
    // Each item carries its DbEngine value as data, and the code reads that instead of the index,
    // so the items can be reordered or renamed freely.
    m_engine->addItem(QStringLiteral("Helyi adatbázis fájl (SQLite)"), int(DbEngine::SQLite));
    m_engine->addItem(QStringLiteral("PostgreSQL kiszolgáló"), int(DbEngine::PostgreSQL));
    engineLabel->setBuddy(m_engine);
    layout->addWidget(engineLabel);
    layout->addWidget(m_engine);

    // The database file's folder.
    m_filePanel = new QWidget(this);
    auto *fileLayout = new QVBoxLayout(m_filePanel);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    auto *folderLabel = new QLabel(QStringLiteral("Adatbázis elérési útvonala"), m_filePanel);
    fileLayout->addWidget(folderLabel);
    auto *folderRow = new QHBoxLayout;
    m_folder = new QLineEdit(m_filePanel);
    m_folder->setObjectName(QStringLiteral("edUtvonal"));
    folderLabel->setBuddy(m_folder);
    m_pick = new QPushButton(QStringLiteral("..."), m_filePanel);
    m_pick->setObjectName(QStringLiteral("btnUtvonal"));
    m_pick->setFixedWidth(32);
    folderRow->addWidget(m_folder);
    folderRow->addWidget(m_pick);
    fileLayout->addLayout(folderRow);
    layout->addWidget(m_filePanel);

    // The server.
    m_serverPanel = new QWidget(this);
    auto *form = new QFormLayout(m_serverPanel);
    form->setContentsMargins(0, 0, 0, 0);
    const auto addEdit = [this, form](const QString &label, const QString &name) {
        auto *edit = new QLineEdit(m_serverPanel);
        edit->setObjectName(name);
        form->addRow(label, edit);
        return edit;
    };
    m_host = addEdit(QStringLiteral("Kiszolgáló"), QStringLiteral("edKiszolgalo"));
    m_host->setPlaceholderText(QStringLiteral("név, cím vagy a helyi socket mappája"));
    m_port = addEdit(QStringLiteral("Port"), QStringLiteral("edPort"));
    // Limits typing to five digits but still lets through an empty text, 0 or 99999; check tests
    // the range.
    m_port->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), m_port));
    m_port->setMaximumWidth(80);
    m_database = addEdit(QStringLiteral("Adatbázis neve"), QStringLiteral("edNev"));
    m_user = addEdit(QStringLiteral("Felhasználó"), QStringLiteral("edFelhasznalo"));
    m_user->setPlaceholderText(QStringLiteral("üresen: a rendszer felhasználója"));
    m_sslMode = new QComboBox(m_serverPanel);
    m_sslMode->setObjectName(QStringLiteral("cbSslMod"));
    form->addRow(QStringLiteral("Titkosítás (SSL mód)"), m_sslMode);
    m_tlsNote = new QLabel(QStringLiteral("Nem helyi kiszolgálóhoz csak titkosított (TLS) kapcsolat választható."),
                           m_serverPanel);
    m_tlsNote->setObjectName(QStringLiteral("lblTls"));
    m_tlsNote->setWordWrap(true);
    form->addRow(m_tlsNote);
    auto *passwordNote = new QLabel(QStringLiteral("A jelszót a program nem tárolja: a ~/.pgpass fájlból veszi, "
                                                   "vagy indításkor kérdezi."),
                                    m_serverPanel);
    passwordNote->setObjectName(QStringLiteral("lblJelszo"));
    passwordNote->setWordWrap(true);
    form->addRow(passwordNote);
    layout->addWidget(m_serverPanel);

    // The panels are switched before changed goes out, so listeners find the form already showing
    // the new engine.
    connect(m_engine, &QComboBox::currentIndexChanged, this, [this] {
        showEngine();
        emit changed();
    });
    connect(m_pick, &QPushButton::clicked, this, [this] {
        // The picker is looked up at the click, so one set after construction is used as well.
        const QString chosen = m_pickFolder(window(), QStringLiteral("Adatbázis mappa választás"), m_folder->text());
        if (!chosen.isEmpty())
            m_folder->setText(chosen);
    });
    // Has to be connected before changed is, since slots run in the order of connection. A
    // listener that calls location or problem after a change of host then finds a mode that suits
    // the new host.
    connect(m_host, &QLineEdit::textChanged, this, &DbConnectionFields::offerSslModes);
    for (QLineEdit *edit : {m_folder, m_host, m_port, m_database, m_user})
        connect(edit, &QLineEdit::textChanged, this, &DbConnectionFields::changed);
    connect(m_sslMode, &QComboBox::currentIndexChanged, this, &DbConnectionFields::changed);

    // Fills the still empty mode list and hides the panel of the other engine. Nobody outside can
    // be connected yet, so the signals it causes reach no listener.
    setLocation(DbLocation());
}

// Fills the fields of both engines, whichever is chosen. Each widget whose value really changes
// emits changed at once, so a listener may see old and new values mixed until the last one is set.
void DbConnectionFields::setLocation(const DbLocation &location)
{
    m_engine->setCurrentIndex(m_engine->findData(int(location.engine)));
    m_folder->setText(location.folder);
    m_host->setText(location.host);
    m_port->setText(QString::number(location.port));
    m_database->setText(location.database);
    m_user->setText(location.user);
    // Setting the host runs this only when its text changes. The direct call covers an unchanged
    // host, such as the empty one during construction, and the mode can be selected only once the
    // list is filled.
    offerSslModes();
    // findData gives -1 for a mode that is not in the list; qMax turns that into the first entry,
    // so the box is not left without a choice.
    m_sslMode->setCurrentIndex(qMax(0, m_sslMode->findData(AllowedSslMode(location.host, location.sslMode))));
    showEngine();
}

// Returns the values of both engines, so those of the hidden panel are not lost. The password
// stays empty.
DbLocation DbConnectionFields::location() const
{
    DbLocation location;
    location.engine = DbEngine(m_engine->currentData().toInt());
    location.folder = m_folder->text();
    location.host = m_host->text().trimmed();
    bool ok = false;
    const int port = m_port->text().toInt(&ok);
    // An empty port becomes 5432, but a number out of range, such as 70000, is passed on as typed;
    // problem reports both.
    location.port = ok ? port : DefaultPort;
    location.database = m_database->text().trimmed();
    location.user = m_user->text().trimmed();
    location.sslMode = m_sslMode->currentData().toString();
    return location;
}

// Goes through the fields from top to bottom and stops at the first wrong one. For SQLite only the
// folder counts, so leftovers in the hidden server fields raise no complaint. An empty text with a
// null widget means that nothing is wrong.
QPair<QString, QWidget *> DbConnectionFields::check() const
{
    if (DbEngine(m_engine->currentData().toInt()) == DbEngine::SQLite) {
        if (m_folder->text().trimmed().isEmpty())
            return {QStringLiteral("Az adatbázis elérési útvonala nincs megadva."), m_folder};
        return {};
    }
    if (m_host->text().trimmed().isEmpty())
        return {QStringLiteral("Az adatbázis-kiszolgáló nincs megadva."), m_host};
    bool ok = false;
    const int port = m_port->text().toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        return {QStringLiteral("A port 1 és 65535 közötti egész szám legyen."), m_port};
    if (m_database->text().trimmed().isEmpty())
        return {QStringLiteral("Az adatbázis neve nincs megadva."), m_database};
    // The list should already hold only allowed modes; this applies the same rule once more to the
    // mode that location would return.
    if (!AllowedSslModes(m_host->text()).contains(m_sslMode->currentData().toString()))
        return {QStringLiteral("Nem helyi kiszolgálóhoz titkosított (TLS) kapcsolat kell: "
                               "az SSL mód legalább require legyen."),
                m_sslMode};
    return {};
}

QString DbConnectionFields::problem() const
{
    return check().first;
}

QWidget *DbConnectionFields::problemField() const
{
    return check().second;
}

// Hiding a panel keeps its texts, so switching the engine back and forth loses nothing.
void DbConnectionFields::showEngine()
{
    const bool server = DbEngine(m_engine->currentData().toInt()) == DbEngine::PostgreSQL;
    m_filePanel->setVisible(!server);
    m_serverPanel->setVisible(server);
}

// The modes the TLS rule allows for the typed host; the chosen one stays when it is
// still allowed.
void DbConnectionFields::offerSslModes()
{
    // Has to be read before the list is cleared, which would lose the choice.
    const QString current = m_sslMode->currentData().toString();
    const QStringList allowed = AllowedSslModes(m_host->text());
    QStringList offered;
    for (int i = 0; i < m_sslMode->count(); ++i)
        offered.append(m_sslMode->itemData(i).toString());
    // Runs on each keystroke in the host field, so the list is rebuilt only when the allowed modes
    // really differ.
    if (offered != allowed) {
        // Clearing and refilling would emit changed for passing states, even with no mode
        // selected. The edit of the host sends its own changed afterwards.
        const QSignalBlocker blocker(m_sslMode);
        m_sslMode->clear();
        for (const QString &mode : allowed)
            m_sslMode->addItem(SslModeCaption(mode), mode);
        // If disable was chosen and the host is no longer local, the new list lacks it and
        // AllowedSslMode names the mode to select instead.
        m_sslMode->setCurrentIndex(qMax(0, m_sslMode->findData(AllowedSslMode(m_host->text(), current))));
    }
    m_tlsNote->setVisible(!IsLocalServer(m_host->text()));
}
