#pragma once
// The update description: a small XML document on the update server that names the newest
// version of the program, where its package lies and what changed. Plain logic, no network:
// VersionChecker fetches the text and hands it here.
//
//   <anything>
//     <Vorn>
//       <CurrentMajorVersion>2</CurrentMajorVersion>
//       <CurrentMinorVersion>1</CurrentMinorVersion>
//       <CurrentBugVersion>0</CurrentBugVersion>
//       <LinuxDownload sha256="...">https://.../vorn-2.1.0.tar.gz</LinuxDownload>
//       <OSXDownload>https://.../Vorn.dmg</OSXDownload>
//       <Changes>What is new.</Changes>
//     </Vorn>
//   </anything>

#include <QByteArray>
#include <QString>
#include <compare>

namespace Update {

// A program version. Versions compare number by number (major, then minor, then bug), so
// 1.10.0 is newer than 1.9.9.
struct Version {
    int major = 0;
    int minor = 0;
    int bug = 0;
    auto operator<=>(const Version&) const = default;
    // "major.minor.bug", for example "2.1.0".
    QString text() const;
};

// The running program's version, fixed when it is built.
Version runningVersion();

// The whole number a version field starts with, after blanks: "12abc" is 12, "x1" and ""
// are 0. Digits beyond the range of int stop at its largest value.
int leadingNumber(QStringView text);

struct Description {
    Version offered;
    int build = 0; // read, but not compared
    QString linuxDownload;
    QString linuxSha256;
    QString osxDownload;
    QString osxSha256;
    QString changes;

    // The package for this platform: the Linux download when the description has one,
    // else the other one; with the SHA-256 digest given beside it (empty when none).
    QString downloadUrl() const;
    QString downloadSha256() const;
};

enum class ParseResult {
    Malformed, // not well-formed XML (also an empty text)
    NoProduct, // well-formed, but no element of the product's name directly under the root
    Read,
};

struct Parsed {
    ParseResult result = ParseResult::Malformed;
    Description description;
};

// Reads the description of `product` (the first element of that name directly under the
// document element). A field given twice takes its last value; a missing field keeps 0 or
// an empty text. Names are compared exactly.
Parsed parseDescription(const QByteArray& xml, const QString& product);

// What a check comes to, whether it was asked for or runs quietly.
enum class CheckOutcome {
    NotSetUp, // no update server is configured
    Failed,   // no answer, a network error, a status other than 2xx, malformed XML
    NoProduct,
    UpToDate,
    Offer,    // a newer version is offered
};

// Judges a fetched description against the running version.
CheckOutcome judge(const Parsed& parsed, const Version& running);

} // namespace Update
