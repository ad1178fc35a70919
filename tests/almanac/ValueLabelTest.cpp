#include "almanac/ValueLabel.h"

#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// A selectable label as the toolkit draws it: what a value label must look like.
struct Pair {
    QLabel reference;
    ValueLabel value{QString()};
    Pair(const QString& text, const QFont& font, Qt::Alignment align) {
        reference.setTextInteractionFlags(Qt::TextSelectableByMouse);
        for (QLabel* l : {&reference, static_cast<QLabel*>(&value)}) {
            l->setFont(font);
            l->setAlignment(align);
            l->setText(text);
        }
    }
};

QImage drawn(QLabel& label, QSize size) {
    label.resize(size);
    return label.grab().toImage();
}

} // namespace

// Its size hints and its pixels are the selectable label's for the pane's kinds of text, in two
// sizes of font, at its hinted size and in a larger box (the value centred on odd and even
// heights), after a change of text too.
TEST(ValueLabel, MeasuresAndDrawsAsASelectableLabel) {
    const char* texts[] = {
        "-",     "06:42",   "Sat 21:00", "-12.0°", "1:23:45,67",           "97 %",
        "12:05", "a b  c ", "Ω μ 日本",  "",       "Full moon at 04:11 PM"};
    QFont large;
    large.setPointSizeF(13.5);
    for (const QFont& font : {QFont(), large})
        for (Qt::Alignment align :
             {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
              Qt::AlignHCenter | Qt::AlignTop})
            for (const char* t : texts) {
                const QString text = QString::fromUtf8(t);
                Pair p(QStringLiteral("first"), font, align);
                p.reference.setText(text);
                p.value.setText(text);
                SCOPED_TRACE(t);
                EXPECT_EQ(p.value.sizeHint(), p.reference.sizeHint());
                EXPECT_EQ(p.value.minimumSizeHint(), p.reference.minimumSizeHint());
                const QSize hinted = p.reference.sizeHint();
                for (QSize box : {hinted, hinted + QSize(17, 9), hinted + QSize(4, 10)})
                    EXPECT_EQ(drawn(p.value, box), drawn(p.reference, box))
                        << box.width() << " x " << box.height();
            }
}

// The user can still select the value, and a selection is drawn.
TEST(ValueLabel, StaysSelectable) {
    ValueLabel label(QStringLiteral("12:34"));
    EXPECT_TRUE(label.textInteractionFlags() & Qt::TextSelectableByMouse);
    const QImage plain = drawn(label, label.sizeHint());
    label.setSelection(0, 5);
    EXPECT_EQ(label.selectedText(), QStringLiteral("12:34"));
    EXPECT_NE(drawn(label, label.sizeHint()), plain);
}
