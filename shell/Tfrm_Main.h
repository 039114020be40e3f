#pragma once

#include <QMainWindow>
#include <QTimer>
#include <functional>

struct ActionDef;
class QLabel;
class QMdiSubWindow;
class Tfrm_Attekintes;
class Tfrm_Jarmu;
class QMdiArea;
class QMenu;
class QToolBar;

// The main window: a multi-document frame whose children are vehicle cards. It
// reads the configuration, opens the database, shows the owner in its caption and
// carries every program-wide command.
class Tfrm_Main : public QMainWindow
{
    Q_OBJECT
public:
    explicit Tfrm_Main(QWidget *parent = nullptr);
    ~Tfrm_Main() override;

    bool startFailed() const { return m_startFailed; }
    // The show steps: geometry, CardHeight, timers, splash.
    void showMain();

    // Brings the open card of the vehicle to the front, or opens a new card, on the
    // given tab (-1: as it stands); vehicle -1 does nothing.
    void OpenVehicleCard(int vehicle, int tab = -1);

    void SetTitleOwner(const QString &owner);
    void LoadOwnerTitle();

    QMdiArea *mdiArea() const { return m_mdiArea; }
    // A command by its objectName, for the tests that drive the window by name.
    QAction *command(const QString &name) const;
    QString statusHint() const;

    // Font zoom: one point larger up to 10, one smaller down to 8.
    void changeFontSize(int delta);

    // Tiles the cards one above the other (Qt::Vertical) or side by side.
    void tileCards(Qt::Orientation orientation);

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    using Handler = std::function<void()>;
    QList<QAction *> createCommandTable(const QList<ActionDef> &table);
    Handler adminOnly(Handler handler);
    void createCommands();
    void createToolBar();
    void createStatusBar();
    void openDatabase();
    void editFocused(const char *slot);
    void updateWindowMenu();
    void showAbout();
    void newVehicle();
    Tfrm_Jarmu *findVehicleCard(int vehicle, QMdiSubWindow **window = nullptr) const;
    Tfrm_Jarmu *addVehicleCard(int vehicle, bool isNew);
    void closeVehicleCard(int vehicle);
    void showSettings();
    void showOwnerData();
    // Restores the database from an archive; the cards close first.
    void restoreDatabase();
    // CardHeight from the window's inside: what a new card gets.
    void updateCardHeight();
    // The fleet overview in the work area (INI [Attekintes] Mutat, default on), read
    // once the main window shows; its command brings the maximised cards to their
    // normal size and has the overview read again.
    void createOverview();
    void showOverview();
    // The fuel-card statement import and the list of imports; the overview is read
    // again afterwards (open cards learn of the new rows as of another workstation's).
    void importStatement();
    void showImports();
    void openCardOnRecord(int vehicle, int tab, qint64 key);

    bool m_startFailed = true;
    QMdiArea *m_mdiArea = nullptr;
    QToolBar *m_toolBar = nullptr;
    QMenu *m_windowMenu = nullptr;
    QList<QAction *> m_windowActions;
    // The commands of the tool bar.
    QAction *m_aJarmuUj = nullptr;
    QAction *m_aJarmuSzerkeszt = nullptr;
    QAction *m_aLejaro = nullptr;
    QAction *m_aBetuNovel = nullptr;
    QAction *m_aBetuCsokkent = nullptr;
    QAction *m_aRendszerBeallit = nullptr;
    QAction *m_aSugoHonlap = nullptr;
    QAction *m_aSugoUjdonsag = nullptr;
    QAction *m_aJarmuBezar = nullptr;
    QAction *m_aAttekintes = nullptr;
    Tfrm_Attekintes *m_overview = nullptr;
    QLabel *m_statusPanels[3] = {};
    QTimer m_timer1;
    QTimer m_timerHirek;
};
