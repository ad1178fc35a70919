#pragma once

#include <QLabel>
#include <QSize>
#include <QString>

namespace qv {

// A one-line value the user can select and copy, shown as a selectable label shows it. The
// selectable label lays each new text out in a text document six times over for its size
// hints and once more to paint it, which made every change of the pane's values slow; this one
// measures and draws a plain line from the font, and hands over to the document only while a
// selection is shown.
class ValueLabel : public QLabel {
    Q_OBJECT
  public:
    explicit ValueLabel(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // True when the text is one plain line the font alone can measure and draw.
    bool plainLine() const;
};

} // namespace qv
