// What the box sends on the telnet connection, in pieces of any size and any bytes, some of
// them many times over (a flood from a short input), with the five-second clearing in between.
// The log stays within its bound; what it holds is the newest part of what arrived, every byte
// shown as it is or as "<XX>", cut only between two of them; and the view shows that text.

#include "FuzzCheck.h"
#include "app/ConnectionLog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

using namespace kanalino;

namespace {

// The log as it should read, written here byte by byte without the log's own code, and where
// each byte's text starts. Only the newest part is kept: the log never holds more.
class Expected {
public:
    void append(std::string_view bytes) {
        // Each byte shows as one character at least: older bytes of a long piece cannot show.
        const std::size_t limit = ConnectionLog::kTextLimit;
        if (bytes.size() >= limit) {
            clear();
            cut_ = true;
            bytes = bytes.substr(bytes.size() - limit);
        }
        for (char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            if ((byte >= 0x20 && byte < 0x7F && byte != '<') || byte == '\r' || byte == '\n' ||
                byte == '\t') {
                text_.push_back(char16_t(byte));
                starts_.push_back(1);
                continue;
            }
            static const char kDigits[] = "0123456789ABCDEF";
            const char16_t escape[] = {u'<', char16_t(kDigits[byte >> 4]),
                                       char16_t(kDigits[byte & 0x0F]), u'>'};
            text_.append(escape, 4);
            starts_.append("\1\0\0\0", 4);
        }
        // Only the newest part is kept: the log never holds more.
        if (text_.size() > 4 * limit) {
            const std::size_t drop = text_.size() - 2 * limit;
            text_.erase(0, drop);
            starts_.erase(0, drop);
            cut_ = true;
        }
    }

    void clear() {
        text_.clear();
        starts_.clear();
        cut_ = false;
    }

    void check(const QString& shown) const {
        const std::size_t limit = ConnectionLog::kTextLimit;
        const std::u16string_view text = text_;
        const std::u16string_view tail(reinterpret_cast<const char16_t*>(shown.utf16()),
                                       std::size_t(shown.size()));
        FUZZ_CHECK(tail.size() <= limit);
        // As bytes: char16_t's character traits compare one unit at a time.
        FUZZ_CHECK(text.size() >= tail.size() &&
                   std::memcmp(text.data() + (text.size() - tail.size()), tail.data(),
                               tail.size() * sizeof(char16_t)) == 0);
        if (!cut_ && text.size() <= limit) {
            FUZZ_CHECK(tail.size() == text.size());
            return;
        }
        // Cut at most to the end of the escape that the limit splits.
        FUZZ_CHECK(tail.size() + 3 >= limit);
        FUZZ_CHECK(starts_[text.size() - tail.size()] != 0);
    }

private:
    std::u16string text_;
    std::string starts_; // 1 where a byte's text starts, 0 inside an escape
    bool cut_ = false;   // older text was dropped here too
};

// The view shows the log's text with its line ends as lines: the log hands CR LF over as LF,
// and the text box then starts a line at each CR LF, CR and LF (so CR CR LF is one line end).
QString asViewShows(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Laying out text in the view costs far more than the log itself (milliseconds): the view is
// checked on the first read of short inputs only.
constexpr std::size_t kLongestViewedInput = 24;

QPlainTextEdit* view = nullptr;

constexpr std::size_t kPastTheBound = ConnectionLog::kTextLimit + 1024;
// Once past the bound, further reads of one input mostly repeat what was checked: a limit on
// its bytes (a flood and a few reads more, or two floods) lets the fuzzer try many inputs
// rather than a few long ones.
constexpr std::size_t kMostBytesPerInput = kPastTheBound + 4096;

} // namespace

// The application and the view live as long as the process, as in the program.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    view = new QPlainTextEdit;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    ConnectionLog log(nullptr);
    // Kept from one input to the next, so that its memory is allocated once.
    static Expected expected;
    expected.clear();
    bool viewChecked = false;
    std::size_t appended = 0;
    while (input.remaining_bytes() > 0 && appended < kMostBytesPerInput) {
        const auto length = input.ConsumeIntegralInRange<std::size_t>(0, 256);
        const int times = input.ConsumeIntegralInRange<int>(0, 16);
        // One long read, or a few reads of a few bytes.
        const bool oneRead = input.ConsumeBool();
        const std::string bytes = input.ConsumeBytesAsString(length);
        if (times == 0) {
            log.clear();
            expected.clear();
            viewChecked = true;
            continue;
        }
        std::string whole;
        // Just past the bound is as far as a read needs to go to be cut.
        for (int i = 0; i < (oneRead ? times * 64 : 1) && whole.size() <= kPastTheBound; ++i)
            whole += bytes;
        for (int i = 0; i < (oneRead ? 1 : times); ++i) {
            log.append(QByteArray::fromStdString(whole));
            expected.append(whole);
            appended += whole.size();
            FUZZ_CHECK(log.text().size() <= ConnectionLog::kTextLimit);
            // A first read is shown at once; later ones wait for the view's next refresh.
            if (!viewChecked && size <= kLongestViewedInput) {
                ConnectionLog shown(view);
                shown.append(QByteArray::fromStdString(whole));
                FUZZ_CHECK(view->toPlainText() == asViewShows(shown.text()));
                FUZZ_CHECK(shown.text() == log.text());
                shown.clear();
                FUZZ_CHECK(view->toPlainText().isEmpty());
                // The events the view posted for itself, which the program's event loop would
                // deliver; queued up they would grow the process by a hundred bytes a run.
                QCoreApplication::sendPostedEvents();
            }
            viewChecked = true;
        }
        expected.check(log.text());
    }
    return 0;
}
