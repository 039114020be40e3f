#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QStringList>

struct ReportPage;

// Laid-out pages kept small: each page packed into one buffer (texts, rectangles in
// single precision, styles), names and pictures stored once for all pages. A page is
// unpacked when it is drawn. A long report's preview holds its pages so.
class PackedPages
{
public:
    void append(const ReportPage &page);
    int size() const { return int(m_pages.size()); }
    ReportPage at(int index) const;

private:
    int nameIndex(const QString &name);
    int pictureIndex(const QImage &picture);

    QList<QByteArray> m_pages;
    QStringList m_names;
    QHash<QString, int> m_nameIndex;
    QList<QImage> m_pictures;
    QHash<qint64, int> m_pictureIndex;  // by the picture's cache key: shared pictures once
};
