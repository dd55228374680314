// The status strip at the bottom left, on both pages: page 0 the power lamp and the link
// state, page 1 the progress of a block-wise dump send, page 2 of a byte-wise one.

#include "mainwindow/LayoutHelpers.h"
#include "mainwindow/mainWND.h"

#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>

namespace {

QProgressBar* makeSendProgress(QWidget* page, const QString& name, int maximum)
{
    auto* bar = new QProgressBar(page);
    bar->setObjectName(name);
    layout::place(bar, 167, 505, 202, 20);
    bar->setRange(0, maximum);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

} // namespace

void mainWND::buildStatusStrip()
{
    PagePanel2 = new QStackedWidget(windowContent);
    PagePanel2->setObjectName(QStringLiteral("PagePanel2"));
    layout::place(PagePanel2, 0, 499, 391, 32);
    std::array<QWidget*, 3> pages{};
    for (int i = 0; i < 3; ++i) {
        pages[i] = new QWidget;
        pages[i]->setObjectName(QStringLiteral("PagePanel2.page%1").arg(i));
        PagePanel2->addWidget(pages[i]);
        pages[i]->setGeometry(PagePanel2->rect());
    }
    PagePanel2->setCurrentIndex(0);

    productNameST = layout::makeLabel(pages[0], QStringLiteral("productNameST"), {39, 504, 212, 20},
                                      QStringLiteral("Polling MIDI devices..."), Qt::AlignLeft, 10);
    // The lamp is the picture the link code puts behind it; none at start.
    powerCanvas = new Canvas(pages[0]);
    powerCanvas->setObjectName(QStringLiteral("powerCanvas"));
    layout::place(powerCanvas, 16, 506, 16, 16);

    ProgressBar1 = makeSendProgress(pages[1], QStringLiteral("ProgressBar1"), 19);
    StaticText1[20] = layout::makeLabel(pages[1], layout::memberName("StaticText1", 20), {47, 504, 111, 20},
                                        QStringLiteral("SYSEX Block Send:"), Qt::AlignRight, 12);
    StaticText1[21] = layout::makeLabel(pages[2], layout::memberName("StaticText1", 21), {47, 504, 111, 20},
                                        QStringLiteral("SYSEX Single Byte:"), Qt::AlignRight, 12);
    ProgressBar2 = makeSendProgress(pages[2], QStringLiteral("ProgressBar2"), 2352);
}
