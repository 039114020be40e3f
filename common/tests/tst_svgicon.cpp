// Icons drawn from SVG files when first shown: the same pixels as Qt's own SVG icons,
// at every size and mode, without reading the file before they are drawn.
#include "SvgIconEngine.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A square picture with a gradient, text-free so that no font takes part.
const QByteArray Square =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\" width=\"32\" "
    "height=\"32\" viewBox=\"0 0 32 32\">\n"
    "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"><stop offset=\"0\" "
    "stop-color=\"#1f4e79\"/>\n"
    "<stop offset=\"1\" stop-color=\"#c00000\"/></linearGradient></defs>\n"
    "<rect x=\"2.5\" y=\"3\" width=\"25\" height=\"21\" rx=\"1.5\" fill=\"url(#g)\"/>\n"
    "<circle cx=\"16\" cy=\"16\" r=\"7\" fill=\"#ffd966\" stroke=\"#000\" stroke-width=\"1.5\"/>\n"
    "</svg>\n";

// Three times as wide as high: drawn into a square it keeps its shape.
const QByteArray Wide = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\" "
                        "width=\"60\" height=\"20\" viewBox=\"0 0 60 20\">\n"
                        "<rect x=\"1\" y=\"1\" width=\"58\" height=\"18\" fill=\"#70ad47\"/><path d=\"M5 15 "
                        "L30 3 L55 15 Z\" fill=\"#2e75b6\"/>\n"
                        "</svg>\n";

}  // namespace

class TestSvgIcon : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void samePixelsAsQtsOwnIcons_data();
    void samePixelsAsQtsOwnIcons();
    void fileIsReadOnlyWhenDrawn();
    void missingFileIsANullIcon();
    void filesWithLikeNamesKeepTheirOwnPixmaps();
    void brokenFileAndTinySizesDrawNothing();

private:
    QString write(const QString &name, const QByteArray &contents);

    QTemporaryDir m_dir;
};

void TestSvgIcon::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

QString TestSvgIcon::write(const QString &name, const QByteArray &contents)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return {};
    return path;
}

void TestSvgIcon::samePixelsAsQtsOwnIcons_data()
{
    QTest::addColumn<QByteArray>("svg");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QIcon::Mode>("mode");
    QTest::addColumn<QSize>("drawn");
    const struct
    {
        const char *name;
        QByteArray svg;
        QSize size;
        QSize drawn;
    } cases[] = {
        {"square at 16", Square, {16, 16}, {16, 16}},
        {"square at 24", Square, {24, 24}, {24, 24}},
        {"square at 48", Square, {48, 48}, {48, 48}},
        {"square into a wide box", Square, {40, 20}, {20, 20}},
        {"wide into a square", Wide, {30, 30}, {30, 10}},
    };
    for (const auto &c : cases) {
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
            QTest::addRow("%s, mode %d", c.name, int(mode)) << c.svg << c.size << mode << c.drawn;
        }
    }
}

void TestSvgIcon::samePixelsAsQtsOwnIcons()
{
    QFETCH(QByteArray, svg);
    QFETCH(QSize, size);
    QFETCH(QIcon::Mode, mode);
    QFETCH(QSize, drawn);
    // A file of its own for each picture: drawn pixmaps are kept by file name.
    const QString path = write(QStringLiteral("icon-%1.svg").arg(qHash(svg)), svg);
    QVERIFY(!path.isEmpty());
    const QIcon ours = SvgIcon(path);
    const QIcon qts(path);
    QVERIFY(!ours.isNull());

    const QImage got = ours.pixmap(size, mode).toImage();
    QCOMPARE(got.size(), drawn);
    QCOMPARE(ours.actualSize(size, mode), drawn);
    QCOMPARE(got, qts.pixmap(size, mode).toImage());
    // Drawn again, it comes from the cache unchanged.
    QCOMPARE(ours.pixmap(size, mode).toImage(), got);

    // Painted into a rectangle, as a tool button paints it.
    QImage painted(size, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    QImage expected = painted;
    {
        QPainter painter(&painted);
        ours.paint(&painter, QRect(QPoint(0, 0), size), Qt::AlignCenter, mode);
    }
    {
        QPainter painter(&expected);
        qts.paint(&painter, QRect(QPoint(0, 0), size), Qt::AlignCenter, mode);
    }
    QCOMPARE(painted, expected);
}

// An action's icon is made with its window; the file is read when it is first drawn.
void TestSvgIcon::fileIsReadOnlyWhenDrawn()
{
    const QString path = write(QStringLiteral("later.svg"), QByteArray());
    const QIcon icon = SvgIcon(path);
    // Written only now: an icon that had read its file when it was made would be empty.
    QVERIFY(!write(QStringLiteral("later.svg"), Square).isEmpty());
    const QImage got = icon.pixmap(24, 24).toImage();
    QCOMPARE(got, QIcon(path).pixmap(24, 24).toImage());
    QVERIFY(got.pixelColor(12, 12).alpha() > 0);
}

void TestSvgIcon::missingFileIsANullIcon()
{
    const QIcon icon = SvgIcon(m_dir.filePath(QStringLiteral("nincs.svg")));
    QVERIFY(icon.isNull());
    QVERIFY(icon.pixmap(24, 24).isNull());
    // A copy is drawn as the original.
    const QString path = write(QStringLiteral("copy.svg"), Wide);
    const QIcon original = SvgIcon(path);
    QIcon copy = original;
    copy.detach();
    QCOMPARE(copy.pixmap(30, 30).toImage(), original.pixmap(30, 30).toImage());
}

// A name holding what looks like a placeholder ("%3") is a name like any other.
void TestSvgIcon::filesWithLikeNamesKeepTheirOwnPixmaps()
{
    QByteArray blue = Square;
    blue.replace("#ffd966", "#0000ff");
    const QString first = write(QStringLiteral("logo%3.svg"), blue);
    const QString second = write(QStringLiteral("logo16.svg"), Square);
    const QImage secondDrawn = SvgIcon(second).pixmap(16, 16).toImage();
    const QImage firstDrawn = SvgIcon(first).pixmap(16, 16).toImage();
    QCOMPARE(secondDrawn, QIcon(second).pixmap(16, 16).toImage());
    QCOMPARE(firstDrawn, QIcon(first).pixmap(16, 16).toImage());
    QVERIFY(firstDrawn != secondDrawn);
}

void TestSvgIcon::brokenFileAndTinySizesDrawNothing()
{
    const QString broken = write(QStringLiteral("broken.svg"), QByteArray("<svg><rect"));
    const QIcon icon = SvgIcon(broken);
    QVERIFY(icon.pixmap(24, 24).isNull());
    QVERIFY(icon.isNull());  // known once it was read

    // Three times as wide as high, a pixel high has no room.
    const QString wide = write(QStringLiteral("tiny.svg"), Wide);
    QVERIFY(SvgIcon(wide).pixmap(1, 1).isNull());
    QVERIFY(QIcon(wide).pixmap(1, 1).isNull());
    QVERIFY(SvgIcon(wide).pixmap(QSize(0, 16)).isNull());
}

QTEST_MAIN(TestSvgIcon)
#include "tst_svgicon.moc"
