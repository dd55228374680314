#pragma once
// Where a downloaded package is put. Plain logic.
//
// The file name comes from the server's URL, so it is checked before it touches the disk:
// it must be a plain name that stays inside the download folder and is visible there, and
// an existing file is never replaced.

#include <QString>
#include <QUrl>

namespace DownloadTarget {

// The name used when the URL gives none that is safe.
inline constexpr const char* kFallbackName = "Vorn-update";
// Longest name, in UTF-8 bytes, that common file systems take.
inline constexpr int kMaxNameBytes = 255;

// True for a name that can be used as it is: not empty, no leading "." (so neither "." nor
// ".."), no "/" or "\", no control characters, at most kMaxNameBytes bytes.
bool isSafeName(const QString& name);

// The last segment of the URL's path, decoded, without query or fragment; kFallbackName when
// that is not a safe name (an encoded "/" or "\" makes it unsafe too).
QString fileNameFromUrl(const QUrl& url);

// The n-th numbered form of a name: 0 gives the name itself, 1 "Setup (1).dmg",
// 2 "Setup (2).dmg"; "vorn.tar.gz" gives "vorn (1).tar.gz". A result that would be too
// long is numbered from kFallbackName instead.
QString numberedName(const QString& name, int n);

// True when `folder` holds an entry of that name (also a dangling link).
bool entryExists(const QString& folder, const QString& name);

// The first numbered form of `name` (the name itself first) that `folder` does not hold;
// empty when the first 1000 are all taken.
QString freeName(const QString& folder, const QString& name);

} // namespace DownloadTarget
