// Every picture listed in resources.qrc loads in Qt's SVG renderer at its size.
#include "FlottixResources.h"

#include <QDirIterator>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtTest>

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    // The second call checks that registering the same pictures again does no harm.
    void initTestCase() { InitFlottixResources(); InitFlottixResources(); }
    void picture_data();
    void picture();
    void logoSetIsComplete();
    void iconsRenderThroughQIcon();
};

// The single pictures and the logos are listed by name, so a missing one fails its row. The icons
// are taken from the folder as found, so a new icon is tested without a change here, but a missing
// one goes unnoticed until iconsRenderThroughQIcon().
void TestResources::picture_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("splash") << ":/splash.svg" << QSize(600, 200);
    QTest::newRow("about") << ":/about.svg" << QSize(300, 200);
    QTest::newRow("dialog") << ":/dialog.svg" << QSize(96, 96);
    QTest::newRow("flottix") << ":/flottix.svg" << QSize(64, 64);
    for (int i = 0; i < 43; ++i) {
        // The number is padded to two digits: 7 gives logo07.svg.
        const QString path = QStringLiteral(":/logos/logo%1.svg").arg(i, 2, 10, QLatin1Char('0'));
        QTest::newRow(qPrintable(path)) << path << QSize(48, 48);
    }
    QDirIterator it(QStringLiteral(":/icons"));
    while (it.hasNext()) {
        const QString path = it.next();
        QTest::newRow(qPrintable(path)) << path << QSize(32, 32);
    }
}

void TestResources::picture()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QSvgRenderer renderer(path);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.defaultSize(), size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The image starts fully transparent, so a pixel with any alpha afterwards was painted by the
    // picture.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            painted += qAlpha(image.pixel(x, y)) > 0;
    // A valid file can still draw nothing, so over a tenth of the area must be covered: for a 32 ×
    // 32 icon 1024 / 10 = 102, so at least 103 pixels.
    QVERIFY2(painted > size.width() * size.height() / 10, qPrintable(path));
}

void TestResources::logoSetIsComplete()
{
    // Equal files collapse into one entry, so a logo copied under two numbers makes the set
    // smaller than 43.
    QSet<QByteArray> distinct;
    for (int i = 0; i < 43; ++i) {
        QFile file(QStringLiteral(":/logos/logo%1.svg").arg(i, 2, 10, QLatin1Char('0')));
        QVERIFY(file.open(QIODevice::ReadOnly));
        distinct.insert(file.readAll());
    }
    QCOMPARE(distinct.size(), 43);
    // The numbers run from 00 to 42; a further logo means raising the limit in both loops.
    QVERIFY(!QFile::exists(QStringLiteral(":/logos/logo43.svg")));
}

void TestResources::iconsRenderThroughQIcon()
{
    const QStringList names = {
        "jarmu_uj", "megnyit", "lejaro", "bezar", "kivag", "masol", "beilleszt", "mindet_kijelol",
        "visszavon", "marka", "uzemanyag", "kotelezo", "jarmutipus", "szerviz", "muvelet", "dolgozo",
        "ugyfel", "nyomtat", "lista", "felhasznaloi_adatok", "felhasznalok", "sql", "archival",
        "karbantart", "beallit", "ablak_cascade", "ablak_tile_h", "ablak_tile_v", "ablak_bezar", "sugo",
        "honlap", "email", "tovabbi_programok", "nevjegy", "nagyit", "kicsinyit", "uj", "szerkeszt",
        "torol", "elfogad", "keres", "jog_igen", "jog_nem"};
    // Goes through Qt's icon loading, a different path from the direct renderer in picture().
    for (const QString &name : names) {
        const QIcon icon(QStringLiteral(":/icons/%1.svg").arg(name));
        QVERIFY2(!icon.isNull(), qPrintable(name));
        QVERIFY2(!icon.pixmap(24, 24).isNull(), qPrintable(name));
    }
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
