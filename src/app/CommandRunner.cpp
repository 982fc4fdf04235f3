#include "app/CommandRunner.h"

#include "app/BoxSwitcher.h"
#include "app/ChannelListModel.h"
#include "box/BoxLink.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <memory>

namespace kanalino {

namespace {

using Action = RemoteCommand::Action;

// An address as the address box takes one: a host name or an IPv4 or IPv6 address.
bool looksLikeAddress(const QString& text) {
    static const QRegularExpression address(QStringLiteral("^[A-Za-z0-9._:%\\[\\]-]{1,253}$"));
    return address.match(text).hasMatch();
}

// One command, from its start to its one reply: it owns its timers and connections, and goes
// when it has replied.
class CommandRun : public QObject {
public:
    CommandRun(const CommandRunner::Targets& targets, RemoteCommand command,
               CommandRunner::Replied replied, QObject* parent)
        : QObject(parent), targets_(targets), command_(std::move(command)),
          replied_(std::move(replied)) {
        longest_.setSingleShot(true);
        connect(&longest_, &QTimer::timeout, this, [this] {
            fail(CommandRunner::tr("Box: no answer within %1 s")
                     .arg(CommandRunner::kLongestRunMs / 1000));
        });
        longest_.start(CommandRunner::kLongestRunMs);
        settle_.setSingleShot(true);
        connect(&settle_, &QTimer::timeout, this, &CommandRun::settled);
    }

    void start() {
        if (!command_.box.isEmpty() && !switchBox())
            return;
        // The box chosen is made current once the keyring has answered for it.
        if (!waitingFor_.isEmpty())
            return;
        carryOut();
    }

private:
    void carryOut() {
        // What the box is asked after a switch, or by a copy just started, waits until it has
        // been heard from (or not, in time): a telnet login takes its steps.
        if (needsTheBox() && link().status().state == BoxStatus::State::Unknown) {
            connect(&link(), &BoxLink::statusChanged, this, [this](const BoxStatus& status) {
                if (status.state != BoxStatus::State::Unknown && settle_.isActive()) {
                    settle_.stop();
                    settled();
                }
            });
            settle_.start(CommandRunner::kSettleMs);
            return;
        }
        settled();
    }

    BoxLink& link() { return targets_.link; }

    bool needsTheBox() const {
        switch (command_.action) {
        case Action::Key:
        case Action::Message:
        case Action::Channel:
        case Action::Status:
            return true;
        default:
            return false;
        }
    }

    // Makes the box the command names current; false, and replied, when there is none.
    bool switchBox() {
        const QString& wanted = command_.box;
        QString address;
        QStringList known;
        for (const KnownBox& box : targets_.switcher.known().boxes()) {
            known << box.box.shownName();
            if (box.box.isAt(wanted) || box.box.name.compare(wanted, Qt::CaseInsensitive) == 0)
                address = box.box.address;
        }
        if (address.isEmpty() && !looksLikeAddress(wanted)) {
            fail(known.isEmpty()
                     ? CommandRunner::tr("no known box is called '%1'").arg(wanted)
                     : CommandRunner::tr("no known box is called '%1'; the known boxes: %2")
                           .arg(wanted, known.join(QStringLiteral(", "))),
                 2);
            return false;
        }
        if (address.isEmpty())
            address = wanted;
        if (!link().box().isAt(address)) {
            targets_.switcher.enterAddress(address);
            switched_ = true;
            if (!link().box().isAt(address))
                waitingFor_ = address;
        }
        // From here on, a box made current by someone else leaves this command unanswered.
        connect(&link(), &BoxLink::boxChanged, this, [this] {
            if (!waitingFor_.isEmpty() && link().box().isAt(waitingFor_)) {
                waitingFor_.clear();
                return carryOut();
            }
            fail(CommandRunner::tr("Box: another box was made current before this one answered"));
        });
        return true;
    }

    void settled() {
        BoxLink& box = link();
        switch (command_.action) {
        case Action::None:
            if (switched_)
                reply_.say(CommandRunner::tr("%1 is the current box").arg(box.box().shownName()));
            return finish();
        case Action::Key:
            return box.sendKey(command_.argument, sentThen());
        case Action::Message:
            return box.sendPopup(command_.argument, sentThen());
        case Action::Channel:
            return findChannel();
        case Action::Wake: {
            const BoxLink::Woken woken = box.wake();
            if (!woken.sent)
                return fail(woken.line);
            reply_.say(woken.line);
            return finish();
        }
        case Action::Show:
            targets_.show();
            return finish();
        case Action::Quit:
            finish();
            // Once the reply is on its way: the close ends the program.
            QTimer::singleShot(0, qApp, targets_.quit);
            return;
        case Action::Status:
            return status();
        }
    }

    std::function<void(const QString&)> sentThen() {
        return [run = QPointer<CommandRun>(this)](const QString& failure) {
            if (!run)
                return;
            if (!failure.isEmpty())
                return run->fail(failure);
            run->finish();
        };
    }

    void status() {
        const BoxStatus& status = link().status();
        for (const QString& line : status.describe(link().address()).split(u'\n'))
            reply_.say(line);
        if (status.isRed())
            reply_.exitCode = 1;
        finish();
    }

    // The bouquets in order, until one holds a channel whose name holds the one asked for; a
    // channel of exactly that name goes before one that only holds it.
    void findChannel() {
        link().askBouquets([run = QPointer<CommandRun>(this)](const Outcome<QList<Bouquet>>& got) {
            if (!run)
                return;
            if (!got.value)
                return run->fail(CommandRunner::tr("Box: ") + got.failure);
            run->bouquets_ = *got.value;
            run->searchBouquet(0);
        });
    }

    void searchBouquet(qsizetype index) {
        if (index >= bouquets_.size())
            return fail(
                CommandRunner::tr("no channel of the box is called '%1'").arg(command_.argument));
        link().askChannels(bouquets_.at(index), [run = QPointer<CommandRun>(this),
                                                 index](const Outcome<QList<Channel>>& got) {
            if (!run)
                return;
            if (!got.value)
                return run->fail(CommandRunner::tr("Box: ") + got.failure);
            const QString wanted = ChannelListModel::folded(run->command_.argument);
            const Channel* best = nullptr;
            for (const Channel& channel : *got.value) {
                const QString name = ChannelListModel::folded(channel.name);
                if (name == wanted) {
                    best = &channel;
                    break;
                }
                if (!best && name.contains(wanted))
                    best = &channel;
            }
            if (!best)
                return run->searchBouquet(index + 1);
            const Channel chosen = *best;
            run->link().zap(chosen, [run, chosen](const QString& failure) {
                if (!run)
                    return;
                if (!failure.isEmpty())
                    return run->fail(failure);
                run->reply_.say(CommandRunner::tr("Zapped to %1").arg(chosen.name));
                run->finish();
            });
        });
    }

    void fail(const QString& line, int code = 1) {
        reply_.fail(line, code);
        finish();
    }

    void finish() {
        if (done_)
            return;
        done_ = true;
        longest_.stop();
        settle_.stop();
        disconnect(&link(), nullptr, this, nullptr);
        replied_(reply_);
        deleteLater();
    }

    CommandRunner::Targets targets_;
    RemoteCommand command_;
    CommandRunner::Replied replied_;
    CommandReply reply_;
    QList<Bouquet> bouquets_;
    QTimer longest_;
    QTimer settle_;
    bool switched_ = false;
    QString waitingFor_; // the box chosen, until it is current (its keyring answer first)
    bool done_ = false;
};

} // namespace

CommandRunner::CommandRunner(Targets targets, QObject* parent)
    : QObject(parent), targets_(std::move(targets)) {}

void CommandRunner::run(const RemoteCommand& command, Replied replied) {
    auto* run = new CommandRun(targets_, command, std::move(replied), this);
    run->start();
}

} // namespace kanalino
