/*
 * Lets assistive technology find and press keys that are only drawn on the window's picture. Once
 * the factory is installed, Qt gets its interface for a remote window from it; that interface
 * makes one button for each hot zone with an action and lists the buttons after the real widgets.
 * A press goes back to the window through clickZone. The buttons belong to Qt's accessibility
 * cache from registration until the window is destroyed.
 */
#include "app/PaintedKeysAccessible.h"

#include "app/RemoteWindow.h"
#include "panel/HotZones.h"
#include "panel/KeyHelp.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <vector>

namespace kanalino {

namespace {

// One painted key. It has no object of its own: the key is a rectangle of the picture.
class PaintedKeyInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PaintedKeyInterface(RemoteWindow* window, const HotZone& zone) : window_(window), zone_(zone) {}

    bool isValid() const override { return !window_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(window_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return nameOf(zone_.action);
        case QAccessible::Description:
            return toolTipOf(zone_);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!window_)
            return {};
        // Zone rectangles are in window coordinates, accessibility clients expect screen
        // coordinates: only the corner is mapped, the size stays.
        return QRect(window_->mapToGlobal(zone_.rect.topLeft()), zone_.rect.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !window_ || !window_->isVisible();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters: with two base classes the action part lies at another address than the
        // object, and a void pointer cannot correct that later.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& actionName) override {
        if (window_ && actionName == pressAction())
            window_->clickZone(zone_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    const HotZone& zone() const { return zone_; }

private:
    QPointer<RemoteWindow> window_;
    // A reference, not a copy: the zone must outlive this object, and childAt() recognises a key
    // by the zone's address.
    const HotZone& zone_;
};

// The remote window: its widgets as Qt describes them, then the painted keys.
class RemoteWindowInterface : public QAccessibleWidget {
public:
    explicit RemoteWindowInterface(RemoteWindow* window)
        : QAccessibleWidget(window, QAccessible::Window) {
        std::vector<QAccessible::Id> ids;
        for (const HotZone& zone : hotZones()) {
            if (zone.action == PanelAction::Nothing)
                continue;
            keys_.push_back(new PaintedKeyInterface(window, zone));
            ids.push_back(QAccessible::registerAccessibleInterface(keys_.back()));
        }
        // The keys have no object whose end would remove them from Qt's cache.
        QObject::connect(window, &QObject::destroyed, [ids] {
            for (QAccessible::Id id : ids)
                QAccessible::deleteAccessibleInterface(id);
        });
    }

    int childCount() const override {
        return QAccessibleWidget::childCount() + static_cast<int>(keys_.size());
    }
    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        // Keys are numbered after the widgets: with 2 widgets, index 3 is keys_[1]. An index past
        // the last key gives null.
        const auto key = static_cast<std::size_t>(index - widgets);
        return key < keys_.size() ? keys_[key] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            if (keys_[i] == child)
                return QAccessibleWidget::childCount() + static_cast<int>(i);
        }
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        // Real widgets come first, so one lying over a painted key wins.
        if (QAccessibleInterface* box = QAccessibleWidget::childAt(x, y))
            return box;
        const HotZone* zone = hotZoneAt(local);
        for (PaintedKeyInterface* key : keys_) {
            // Compares addresses, so hotZoneAt() must point into the same table that hotZones()
            // walks. A point outside every zone gives null, which matches no key.
            if (&key->zone() == zone)
                return key;
        }
        return nullptr;
    }

private:
    std::vector<PaintedKeyInterface*> keys_; // owned by Qt's accessibility cache
};

QAccessibleInterface* createInterface(const QString& className, QObject* object) {
    // The name check is what makes the static_cast below valid. For other classes the null result
    // leaves Qt to look elsewhere.
    if (className == QLatin1String(RemoteWindow::staticMetaObject.className()) &&
        object->isWidgetType())
        return new RemoteWindowInterface(static_cast<RemoteWindow*>(object));
    return nullptr;
}

} // namespace

void installPaintedKeysAccessibility() {
    // The static initialiser installs the factory on the first call only. That call must come
    // before Qt first builds an interface for the window, since Qt caches it.
    static const bool installed = (QAccessible::installFactory(createInterface), true);
    (void)installed;
}

} // namespace kanalino
