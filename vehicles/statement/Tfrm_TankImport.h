#pragma once

#include "TableFile.h"
#include "statement/StatementBatch.h"
#include "statement/StatementColumns.h"
#include "statement/StatementLine.h"
#include "statement/StatementMatcher.h"
#include "statement/StatementPreview.h"

#include <QDialog>
#include <QList>
#include <QSqlDatabase>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

// "Tankolások importálása": a fuel-card statement read in four steps, then stored
// as one batch. The file (encoding, separator, header line and sheet, as found out
// and changeable), the columns (guessed from the header, remembered per header
// layout), the vehicles and products the fleet does not know (a vehicle chosen for a
// registration or a card number, a fuel or "no fuel" for a product, remembered),
// and the preview of every line with its status; "Importálás" stores what the
// preview accepts. The work is done by TableFile, StatementColumns, StatementLine,
// StatementMatcher, StatementPreview and StoreStatement.
class Tfrm_TankImport : public QDialog
{
    Q_OBJECT
public:
    enum Page { FilePage, ColumnsPage, MatchPage, PreviewPage };

    explicit Tfrm_TankImport(QSqlDatabase db, QWidget *parent = nullptr);
    ~Tfrm_TankImport() override;

    // Opens the wizard on the default connection for a user with the right to it
    // (an administrator or a user who may edit master data). True when a batch was
    // stored.
    static bool Run(QWidget *parent = nullptr);
    // Whether the logged-in user may import statements and remove imported ones; when
    // not, the refusal is shown over owner.
    static bool CheckRight(QWidget *owner);

    // Reads the file with the choices found out from it and shows it.
    void openFile(const QString &fileName);
    int page() const;
    // The batch stored, 0 before.
    int storedBatch() const { return m_batch; }
    const StatementPreview *preview() const { return m_preview.get(); }

private:
    struct UnknownVehicle
    {
        QString registration;
        QString cardNumber;
        int lines = 0;
    };
    struct UnknownProduct
    {
        QString product;
        int lines = 0;
    };

    QWidget *createFilePage();
    QWidget *createColumnsPage();
    QWidget *createMatchPage();
    QWidget *createPreviewPage();

    void browse();
    void readAgain();
    void readFile(const CsvReader::Options &options, int sheet);
    void showFile();
    void showColumns();
    void showMatches();
    void showPreview();

    bool leaveFilePage();
    bool leaveColumnsPage();
    void leaveMatchPage();
    // The fuel cards' browser; the vehicles are found again afterwards.
    void editCards();
    // A matcher read now, with the choices made in this wizard.
    void newMatcher();
    void goTo(int page);
    void next();
    void back();
    void store();

    QList<StatementPreview::Line> accepted() const;
    QList<StatementPreview::Line> otherCosts() const;
    QString columnName(int column) const;

    QSqlDatabase m_db;
    QString m_fileName;
    TableFile m_table;
    bool m_hasTable = false;
    QList<StatementLine> m_lines;
    std::unique_ptr<StatementMatcher> m_matcher;
    std::unique_ptr<StatementPreview> m_preview;
    QList<UnknownVehicle> m_unknownVehicles;
    QList<UnknownProduct> m_unknownProducts;
    QList<QPair<QString, int>> m_newCards;             // card number, vehicle
    QList<QPair<QString, int>> m_chosenRegistrations;  // registration, vehicle
    int m_batch = 0;

    QStackedWidget *m_pages = nullptr;
    QLabel *m_stepTitle = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_import = nullptr;

    QLineEdit *m_file = nullptr;
    QComboBox *m_encoding = nullptr;
    QComboBox *m_separator = nullptr;
    QCheckBox *m_header = nullptr;
    QComboBox *m_sheet = nullptr;
    QLabel *m_fileInfo = nullptr;
    QTableWidget *m_sample = nullptr;

    QList<QComboBox *> m_columnBoxes;

    QTableWidget *m_vehicleGrid = nullptr;
    QTableWidget *m_productGrid = nullptr;
    QLabel *m_matchInfo = nullptr;

    QLabel *m_counts = nullptr;
    QTableWidget *m_previewGrid = nullptr;
    QCheckBox *m_implausible = nullptr;
    QCheckBox *m_otherCosts = nullptr;
};
