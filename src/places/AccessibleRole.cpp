#include "places/AccessibleRole.h"

#include <QAbstractSlider>
#include <QAccessibleWidget>
#include <QWidget>

namespace qv {

namespace {

constexpr char kRoleProperty[] = "qvAccessibleRole";
constexpr char kValueProperty[] = "qvAccessibleValue";

// A widget's own interface, with the role and the value text it was given.
class RoleWidget : public QAccessibleWidget {
  public:
    RoleWidget(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
    QString text(QAccessible::Text t) const override {
        const QVariant value = widget()->property(kValueProperty);
        if (value.isValid() && (t == QAccessible::Value || t == QAccessible::Description) &&
            QAccessibleWidget::text(t).isEmpty())
            return value.toString();
        return QAccessibleWidget::text(t);
    }
};

// A slider that says what its position stands for (a time of day), not its step count; its
// position can still be read and set as a number.
class ValueSlider : public RoleWidget, public QAccessibleValueInterface {
  public:
    explicit ValueSlider(QAbstractSlider* slider) : RoleWidget(slider, QAccessible::Slider) {}
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return RoleWidget::interface_cast(t);
    }
    QVariant currentValue() const override { return slider()->value(); }
    void setCurrentValue(const QVariant& value) override { slider()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }

  private:
    QAbstractSlider* slider() const { return static_cast<QAbstractSlider*>(widget()); }
};

QAccessibleInterface* roleFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    const QVariant role = widget->property(kRoleProperty);
    if (!role.isValid()) return nullptr;
    if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) return new ValueSlider(slider);
    return new RoleWidget(widget, QAccessible::Role(role.toInt()));
}

void installFactoryOnce() {
    static const bool installed = [] {
        QAccessible::installFactory(roleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace

void setAccessibleRole(QWidget* widget, QAccessible::Role role) {
    installFactoryOnce();
    widget->setProperty(kRoleProperty, int(role));
}

void setAccessibleValue(QWidget* widget, const QString& value) {
    if (widget->property(kValueProperty).toString() == value) return;
    widget->setProperty(kValueProperty, value);
    // Only a listening reader is told: no interface is made for nobody.
    if (!QAccessible::isActive()) return;
    QAccessibleValueChangeEvent event(widget, value);
    QAccessible::updateAccessibility(&event);
}

QString accessibleValue(const QWidget* widget) {
    return widget->property(kValueProperty).toString();
}

} // namespace qv
