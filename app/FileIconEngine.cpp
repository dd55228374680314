/*
 * Serves a window icon from one file per size: bestSize picks the smallest listed size that covers
 * a request, loaded reads that file once into m_pixmaps, and actualSize, pixmap and paint shrink
 * the result to fit. Mode and state are ignored throughout.
 */
#include "app/FileIconEngine.h"

#include <QPainter>

FileIconEngine::FileIconEngine(std::map<int, QString> files)
    : m_files(std::move(files))
{
}

QIconEngine* FileIconEngine::clone() const { return new FileIconEngine(*this); }

QString FileIconEngine::key() const { return QStringLiteral("VornFileIconEngine"); }

bool FileIconEngine::isNull() { return m_files.empty(); }

QList<QSize> FileIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    QList<QSize> sizes;
    for (const auto& [size, file] : m_files)
        sizes << QSize(size, size);
    return sizes;
}

int FileIconEngine::bestSize(const QSize& wanted) const
{
    if (m_files.empty())
        return 0;
    // The longer side decides. With files 16, 32 and 128, a 20x40 request takes 128, and a 200x200
    // request finds nothing at or above 200 and falls back to 128.
    const auto covering = m_files.lower_bound(std::max(wanted.width(), wanted.height()));
    return covering != m_files.end() ? covering->first : m_files.rbegin()->first;
}

const QPixmap& FileIconEngine::loaded(int size)
{
    // Inserts an empty pixmap on first use and reads the file only then. Size is always a key
    // chosen by bestSize, so m_files[size] adds no entry.
    auto [it, added] = m_pixmaps.try_emplace(size);
    if (added)
        it->second.load(m_files[size]);
    return it->second;
}

QSize FileIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    const int best = bestSize(size);
    if (best == 0)
        return {};
    // As QIcon does: never larger than asked, the picture's shape kept.
    return best <= std::min(size.width(), size.height()) ? QSize(best, best) : QSize(best, best).scaled(size, Qt::KeepAspectRatio);
}

QPixmap FileIconEngine::pixmap(const QSize& size, QIcon::Mode, QIcon::State)
{
    const int best = bestSize(size);
    if (best == 0)
        return {};
    const QPixmap& picture = loaded(best);
    const QSize shown = actualSize(size, QIcon::Normal, QIcon::Off);
    if (picture.isNull() || picture.size() == shown)
        return picture;
    return picture.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void FileIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    // Asks in device pixels and draws in logical ones: at ratio 2, a 16x16 rect asks for 32x32,
    // which is drawn as 16x16 centred in the rect.
    const QPixmap shown = pixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state);
    QRect target(QPoint(), shown.size() / painter->device()->devicePixelRatio());
    target.moveCenter(rect.center());
    painter->drawPixmap(target, shown);
}
