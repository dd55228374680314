#pragma once
// An icon made of one file per size, each read only when a pixmap of about its size is first asked
// for. Naming the files decodes nothing, so the application icon costs the start nothing; a desktop
// that shows one size reads one file. QIcon::addFile would decode every file at once.
// Every mode shows the same pictures: it is the windows' icon, never a disabled button's.
// Event-loop thread only, as every QIcon.

#include <QIconEngine>
#include <QPixmap>
#include <QString>

#include <map>

class FileIconEngine : public QIconEngine {
public:
    // Size in pixels (square) to file.
    explicit FileIconEngine(std::map<int, QString> files);

    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;

private:
    // The smallest size that covers the request, else the largest there is; 0 when there are none.
    int bestSize(const QSize& wanted) const;
    const QPixmap& loaded(int size);

    std::map<int, QString> m_files;
    std::map<int, QPixmap> m_pixmaps; // read so far
};
