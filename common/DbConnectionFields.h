#pragma once

#include "DbLocation.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The fields that name the database: the engine ("Helyi adatbázis fájl (SQLite)" or
// "PostgreSQL kiszolgáló"), then either the folder of the database file with a pick
// button, or the server's host, port, database, user and TLS mode. A host that is
// not local offers only the TLS modes that encrypt (see AllowedSslModes) and says so.
// The widget never holds a password: location() has none.
//
// Object names: cbMotor, edUtvonal, btnUtvonal, edKiszolgalo, edPort, edNev,
// edFelhasznalo, cbSslMod, lblTls.
class DbConnectionFields : public QWidget
{
    Q_OBJECT
public:
    explicit DbConnectionFields(QWidget *parent = nullptr);

    void setLocation(const DbLocation &location);
    DbLocation location() const;

    // What is wrong with the typed values, as a Hungarian message naming the field;
    // empty when they name a database. problemField() is that field (nullptr when
    // none), for the focus.
    QString problem() const;
    QWidget *problemField() const;

    // Picks a folder: (parent, title, current folder) -> chosen folder, empty when
    // cancelled. The default is the desktop's folder dialog.
    using FolderPicker = std::function<QString(QWidget *, const QString &, const QString &)>;
    void setFolderPicker(FolderPicker picker) { m_pickFolder = std::move(picker); }

signals:
    // Any field changed by the user or by setLocation.
    void changed();

private:
    QPair<QString, QWidget *> check() const;
    void showEngine();
    void offerSslModes();

    FolderPicker m_pickFolder;
    QComboBox *m_engine = nullptr;
    QWidget *m_filePanel = nullptr;
    QWidget *m_serverPanel = nullptr;
    QLineEdit *m_folder = nullptr;
    QPushButton *m_pick = nullptr;
    QLineEdit *m_host = nullptr;
    QLineEdit *m_port = nullptr;
    QLineEdit *m_database = nullptr;
    QLineEdit *m_user = nullptr;
    QComboBox *m_sslMode = nullptr;
    QLabel *m_tlsNote = nullptr;
};
