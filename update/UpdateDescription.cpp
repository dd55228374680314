/*
 * Turns the description XML into a Parsed value and judges it against a version. parseDescription
 * walks the tokens and keeps a depth count: 1 is the document element, 2 is the product element,
 * and 3 is one of its fields, which readField consumes whole. Only the first product element is
 * read. A reader error anywhere discards everything read so far. judge compares versions only when
 * a product was read; otherwise the parse result alone decides the outcome.
 */
#include "update/UpdateDescription.h"

#include "VornVersion.h"

#include <QXmlStreamReader>
#include <limits>

namespace Update {

QString Version::text() const
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(bug);
}

Version runningVersion() { return {VORN_VERSION_MAJOR, VORN_VERSION_MINOR, VORN_VERSION_PATCH}; }

int leadingNumber(QStringView text)
{
    // Blanks are dropped first, so " 42" gives 42, and the loop stops at the first character that
    // is not a digit.
    text = text.trimmed();
    long long value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
        // The check after each digit keeps the long long from overflowing, because value is at
        // most int's largest value times ten plus nine before the check returns.
        if (value > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

QString Description::downloadUrl() const { return linuxDownload.isEmpty() ? osxDownload : linuxDownload; }

// The digest is chosen on the same test as downloadUrl, so the URL and its digest always come from
// the same element.
QString Description::downloadSha256() const { return linuxDownload.isEmpty() ? osxSha256 : linuxSha256; }

namespace {
void readField(QXmlStreamReader& r, Description& d)
{
    const QString name = r.name().toString();
    // The attribute has to be read here, because readElementText moves the reader past the start
    // tag and its attributes.
    const QString sha256 = r.attributes().value(QLatin1String("sha256")).toString().trimmed();
    // Reads up to the field's end tag; text inside child elements does not count.
    const QString text = r.readElementText(QXmlStreamReader::SkipChildElements);
    // Unknown names are read and dropped. Changes keeps its text untrimmed, while the download
    // addresses are trimmed.
    if (name == QLatin1String("CurrentMajorVersion"))
        d.offered.major = leadingNumber(text);
    else if (name == QLatin1String("CurrentMinorVersion"))
        d.offered.minor = leadingNumber(text);
    else if (name == QLatin1String("CurrentBugVersion"))
        d.offered.bug = leadingNumber(text);
    else if (name == QLatin1String("CurrentBuildVersion"))
        d.build = leadingNumber(text);
    else if (name == QLatin1String("LinuxDownload")) {
        d.linuxDownload = text.trimmed();
        d.linuxSha256 = sha256;
    } else if (name == QLatin1String("OSXDownload")) {
        d.osxDownload = text.trimmed();
        d.osxSha256 = sha256;
    } else if (name == QLatin1String("Changes"))
        d.changes = text;
}
} // namespace

Parsed parseDescription(const QByteArray& xml, const QString& product)
{
    Parsed parsed;
    QXmlStreamReader r(xml);
    int depth = 0;
    bool sawRoot = false;
    bool sawProduct = false;
    bool inProduct = false;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            sawRoot = true;
            // Because of the !sawProduct test, a second product element at depth 2 leaves
            // inProduct false, so its fields are skipped.
            if (depth == 2 && !sawProduct && r.name() == product) {
                sawProduct = inProduct = true;
            } else if (inProduct && depth == 3) {
                readField(r, parsed.description);
                // readField leaves the reader on the field's end tag, so that EndElement never
                // reaches the loop and the depth is lowered here instead.
                --depth; // the field's end tag has been read with its text
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (inProduct && depth == 2)
                inProduct = false;
            --depth;
        }
    }
    // The whole text is read first: a document cut short is malformed, whatever it held.
    if (r.hasError() || !sawRoot) {
        // The reset also clears any fields that were read before the error.
        parsed = {};
        parsed.result = ParseResult::Malformed;
    } else {
        parsed.result = sawProduct ? ParseResult::Read : ParseResult::NoProduct;
    }
    return parsed;
}

CheckOutcome judge(const Parsed& parsed, const Version& running)
{
    switch (parsed.result) {
    case ParseResult::Malformed: return CheckOutcome::Failed;
    case ParseResult::NoProduct: return CheckOutcome::NoProduct;
    case ParseResult::Read: break;
    }
    // Versions compare member by member, so running 2.0.9 against an offered 2.1.0 is an Offer,
    // equal versions are UpToDate, and build plays no part.
    return running < parsed.description.offered ? CheckOutcome::Offer : CheckOutcome::UpToDate;
}

} // namespace Update
