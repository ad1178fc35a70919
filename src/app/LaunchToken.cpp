/*
 * Turns a launcher's token into one line of text and back. The starting copy takes the token from
 * its environment and writes it with raiseRequest; the receiving copy recovers it with
 * parseRaiseRequest. Both directions apply isUsableTokenValue, which rules out the blanks and
 * newlines that separate words and end the line.
 */
#include "app/LaunchToken.h"

#include <QList>
#include <QtGlobal>

#include <algorithm>

namespace qv {

namespace {
constexpr char kRaise[] = "raise";
constexpr char kStartupIdWord[] = "startup-id";
constexpr char kActivationWord[] = "activation-token";
} // namespace

bool isUsableTokenValue(const QByteArray& value) {
    // Bytes above 127 fail whichever way char is signed: as negative numbers they miss the lower
    // bound, as positive ones the upper.
    return !value.isEmpty() && value.size() < 256 &&
           std::all_of(value.begin(), value.end(), [](char c) { return c > ' ' && c < 127; });
}

LaunchToken launchTokenFromEnvironment() {
    const struct {
        const char* variable;
        LaunchToken::Kind kind;
    } sources[] = {{"XDG_ACTIVATION_TOKEN", LaunchToken::Kind::WaylandActivation},
                   {"DESKTOP_STARTUP_ID", LaunchToken::Kind::X11StartupId}};
    // The order matters when both variables are set: the activation token wins, and the startup id
    // is used only if that token is unusable.
    for (const auto& source : sources) {
        const QByteArray value = qgetenv(source.variable);
        if (isUsableTokenValue(value)) return {source.kind, value};
    }
    return {};
}

QByteArray raiseRequest(const LaunchToken& token) {
    QByteArray line = kRaise;
    if (token.kind != LaunchToken::Kind::None && isUsableTokenValue(token.value)) {
        line += ' ';
        line += token.kind == LaunchToken::Kind::X11StartupId ? kStartupIdWord : kActivationWord;
        line += ' ';
        line += token.value;
    }
    return line + '\n';
}

std::optional<LaunchToken> parseRaiseRequest(const QByteArray& line) {
    // The longest line raiseRequest writes is 279 bytes (5 + 1 + 16 + 1 + 255 + 1), so it fits the
    // limit.
    if (line.size() > kMaxRaiseRequest || !line.endsWith('\n')) return std::nullopt;
    // Empty parts are kept, so a doubled or trailing blank changes the word count and the line is
    // refused.
    const QList<QByteArray> words = line.chopped(1).split(' ');
    if (words.value(0) != kRaise) return std::nullopt;
    if (words.size() == 1) return LaunchToken{};
    if (words.size() != 3 || !isUsableTokenValue(words[2])) return std::nullopt;
    if (words[1] == kStartupIdWord) return LaunchToken{LaunchToken::Kind::X11StartupId, words[2]};
    if (words[1] == kActivationWord)
        return LaunchToken{LaunchToken::Kind::WaylandActivation, words[2]};
    return std::nullopt;
}

QByteArray startupRemoveMessage(const QByteArray& startupId) {
    // Quotes and backslashes are escaped; a usable id has no blank to escape.
    QByteArray escaped;
    for (const char c : startupId) {
        if (c == '"' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return "remove: ID=" + escaped;
}

} // namespace qv
