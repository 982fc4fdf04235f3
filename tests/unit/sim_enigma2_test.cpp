// The simulator's Enigma2 kind answers the /api/ requests as the firmware's web interface
// (OpenWebif on Twisted) does: its JSON byte for byte, its framing, gzip for clients that ask.

#include "support/BoxSimProcess.h"
#include "support/LoopbackPeer.h"
#include "support/QtPrinters.h"
#include "support/RawHttp.h"
#include "support/SimExchange.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <gtest/gtest.h>

using namespace kanalino::test;

namespace {

// Twisted's frame of an answer to a "Connection: close" request without gzip.
QByteArray twisted(const QByteArray& status, const QByteArray& type, const QByteArray& body,
                   const QByteArray& extra = {}) {
    // The asterisks are literal text: an answer has to pass through stableAnswer, as in the
    // password test below, before it can equal this frame. Content-Length is counted from the
    // body, so an expected body can change without touching the header. Anything passed as extra
    // lands between Date and Content-Type and must bring its own line end.
    return "HTTP/1.1 " + status +
           "\r\nConnection: close\r\nServer: TwistedWeb/22.10.0\r\nDate: *\r\n" + extra +
           "Content-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nSet-Cookie: TWISTED_SESSION=*; Path=/\r\n\r\n" + body;
}

// A request the API turns down comes through here as well: the refusal stands in the JSON, while
// the status stays 200 OK.
QByteArray json(const QByteArray& body) {
    return twisted("200 OK", "application/json; charset=utf-8", body);
}

// The message goes in unescaped, so it must hold no quote, backslash or control character. With
// "RC command '11' has been issued" (31 characters) the body is 66 bytes long, the length that the
// keep-alive test spells out.
QByteArray result(bool ok, const QByteArray& message) {
    return json(QByteArray("{\n \"result\": ") + (ok ? "true" : "false") + ",\n \"message\": \"" +
                message + "\"\n}");
}

// Compared byte for byte, so the order of the keys, the one-space indent and the mix of real
// booleans ("muted") and quoted ones ("inStandby") all count. kStandby is cut out of this text and
// must stay defined after it. Its replacements look for the exact spelling used here: if a line
// changes in one place alone, replace() finds nothing and leaves the text as it was, without an
// error.
const QByteArray kRunning("{\n"
                          " \"volume\": 50,\n"
                          " \"muted\": false,\n"
                          " \"transcoding\": false,\n"
                          " \"currservice_filename\": \"\",\n"
                          " \"currservice_id\": -1,\n"
                          " \"currservice_name\": \"N/A\",\n"
                          " \"currservice_begin\": \"\",\n"
                          " \"currservice_end\": \"\",\n"
                          " \"currservice_description\": \"\",\n"
                          " \"currservice_fulldescription\": \"N/A\",\n"
                          " \"currservice_serviceref\": \"1:0:19:283D:3FB:1:C00000:0:0:0:\",\n"
                          " \"currservice_station\": \"Das Erste HD\",\n"
                          " \"inStandby\": \"false\",\n"
                          " \"isRecording\": \"false\",\n"
                          " \"Streaming_list\": \"\",\n"
                          " \"isStreaming\": \"false\"\n"
                          "}");

// In standby the box has stopped its service: no service reference, no station.
const QByteArray kStandby =
    QByteArray(kRunning)
        .replace(" \"currservice_serviceref\": \"1:0:19:283D:3FB:1:C00000:0:0:0:\",\n"
                 " \"currservice_station\": \"Das Erste HD\",\n",
                 "")
        .replace("\"inStandby\": \"false\"", "\"inStandby\": \"true\"");

// One process serves the whole table. Each row gives the request, the full expected answer and the
// lines the simulator reports for it; an empty list belongs to requests that press no key, show no
// message and switch nothing.
TEST(Enigma2Simulator, AnswersEachRequestAsTheFirmwareDoes) {
    BoxSimProcess sim(QStringLiteral("enigma2"), {});
    ASSERT_TRUE(sim.ready());
    const QByteArray notFound("<html><head><title>OpenWebif</title></head><body><h1>Error 404: "
                              "Not found</h1><br>The requested page doesn't exist.</body></html>");
    // Key 999 has no name but is still accepted, whereas a word, an empty value and a missing
    // parameter each get a refusal of their own and press nothing. In the message text %26 and %3D
    // must be decoded after the query is split, or the & and = would cut the text short. The 404
    // is written out by hand because it is chunked and orders its headers differently: its page is
    // 129 bytes long, so the chunk size line reads 81 in hex.
    expectExchanges(
        sim,
        {
            {"/api/remotecontrol?command=352",
             result(true, "RC command '352' has been issued"),
             {"key 352 KEY_OK"}},
            {"/api/remotecontrol?command=2",
             result(true, "RC command '2' has been issued"),
             {"key 2 KEY_1"}},
            {"/api/remotecontrol?command=999",
             result(true, "RC command '999' has been issued"),
             {"key 999"}},
            {"/api/remotecontrol?command=ok",
             result(false, "The parameter 'command' must be a number"),
             {}},
            {"/api/remotecontrol", result(false, "Missing mandatory parameter 'command'"), {}},
            {"/api/remotecontrol?command=",
             result(false, "The parameter 'command' can't be empty"),
             {}},
            {"/api/message?text=gr%C3%BCn%20%26%20blau%20%3D%20100%25%20%E2%82%AC&type=1&"
             "timeout=10",
             result(true, "Message sent successfully!"),
             {"popup gr\xC3\xBCn & blau = 100% \xE2\x82\xAC"}},
            {"/api/message?text=x", result(false, "Missing mandatory parameter 'type'"), {}},
            {"/api/message?text=x&type=info", result(false, "type b'info' is not a number"), {}},
            {"/api/statusinfo", json(kRunning), {}},
            {"/api/powerstate", json("{\n \"result\": true,\n \"instandby\": false\n}"), {}},
            {"/api/nothing",
             "HTTP/1.1 404 Not Found\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n"
             "Server: TwistedWeb/22.10.0\r\nDate: *\r\nContent-Type: text/html\r\n"
             "Set-Cookie: TWISTED_SESSION=*; Path=/\r\n\r\n" +
                 QByteArray::number(notFound.size(), 16) + "\r\n" + notFound + "\r\n0\r\n\r\n",
             {}},
        });
}

// The channel keys zap to the next and the previous channel, round the list, as openATV's
// default has them.
TEST(Enigma2Simulator, ChannelKeysZapToTheNeighbouringChannel) {
    BoxSimProcess sim(QStringLiteral("enigma2"), {});
    ASSERT_TRUE(sim.ready());
    // The rows build on each other and on the start channel, Das Erste HD. Up leads to ZDF HD,
    // down leads back, and a second down passes the start of the list and comes out at arte HD.
    // The play key is reported like the others but must cause no zap.
    expectExchanges(sim, {
                             {"/api/remotecontrol?command=402",
                              result(true, "RC command '402' has been issued"),
                              {"key 402 KEY_CHANNELUP", "zap ZDF HD"}},
                             {"/api/remotecontrol?command=403",
                              result(true, "RC command '403' has been issued"),
                              {"key 403 KEY_CHANNELDOWN", "zap Das Erste HD"}},
                             {"/api/remotecontrol?command=403",
                              result(true, "RC command '403' has been issued"),
                              {"key 403 KEY_CHANNELDOWN", "zap arte HD"}},
                             {"/api/remotecontrol?command=164",
                              result(true, "RC command '164' has been issued"),
                              {"key 164 KEY_PLAYPAUSE"}},
                         });
}

TEST(Enigma2Simulator, PowerKeyAndPowerStateSwitchStandby) {
    BoxSimProcess sim(QStringLiteral("enigma2"), {});
    ASSERT_TRUE(sim.ready());
    // The argument is the state before the request, not the one that it brings about.
    const auto power = [](bool before) {
        return json(QByteArray("{\n \"result\": true,\n \"instandby\": ") +
                    (before ? "true" : "false") + "\n}");
    };
    // The order matters, as each row starts from the state the last one left. The power key
    // toggles, and statusinfo after each press shows that the change took hold. Then newstate=5
    // turns standby on, 4 turns it off, and 0, sent while the box runs, turns it on again. The
    // last request has no newstate: it changes nothing and confirms that standby is on.
    expectExchanges(sim, {
                             {"/api/remotecontrol?command=116",
                              result(true, "RC command '116' has been issued"),
                              {"key 116 KEY_POWER", "standby on"}},
                             {"/api/statusinfo", json(kStandby), {}},
                             {"/api/remotecontrol?command=116",
                              result(true, "RC command '116' has been issued"),
                              {"key 116 KEY_POWER", "standby off"}},
                             {"/api/statusinfo", json(kRunning), {}},
                             // The firmware answers with the state from before the change.
                             {"/api/powerstate?newstate=5", power(false), {"standby on"}},
                             {"/api/powerstate?newstate=4", power(true), {"standby off"}},
                             {"/api/powerstate?newstate=0", power(false), {"standby on"}},
                             {"/api/powerstate", power(true), {}},
                         });
}

TEST(Enigma2Simulator, TellsItsMacInTheDeviceInfo) {
    // The address is given in capitals and expected back in lower case, so the test also covers
    // the conversion.
    BoxSimProcess sim(QStringLiteral("enigma2"),
                      {QStringLiteral("--mac"), QStringLiteral("AA:BB:CC:00:11:22")});
    ASSERT_TRUE(sim.ready());
    const QByteArray answer = rawGet(sim.httpPort(), "/api/deviceinfo");
    // Skips the empty line that ends the headers; the 4 is the length of the two line ends
    // searched for.
    const QByteArray body = answer.mid(answer.indexOf("\r\n\r\n") + 4);
    // The order of the keys has to be checked on the raw text, because QJsonObject does not keep
    // the order in which they arrived.
    EXPECT_TRUE(body.startsWith("{\n \"brand\": \"Vu+\",\n \"model\": "));
    QJsonParseError error;
    const QJsonObject info = QJsonDocument::fromJson(body, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    // If the list is missing or empty, at(0) yields an undefined value and toObject() an empty
    // object, so the checks below fail without a crash.
    const QJsonObject iface = info.value(QStringLiteral("ifaces")).toArray().at(0).toObject();
    EXPECT_EQ(iface.value(QStringLiteral("mac")).toString(), QStringLiteral("aa:bb:cc:00:11:22"));
    EXPECT_EQ(iface.value(QStringLiteral("ip")).toString(), QStringLiteral("127.0.0.1"));
    // Here the JSON type counts, not the value: a quoted "true", in the style of statusinfo's
    // "inStandby", would fail.
    EXPECT_TRUE(iface.value(QStringLiteral("dhcp")).isBool());
    EXPECT_TRUE(iface.value(QStringLiteral("v4prefix")).isDouble());
}

TEST(Enigma2Simulator, EscapesTextAsPythonDoes) {
    // The name mixes what JSON must escape (quotes, a backslash) with characters of two, three and
    // four UTF-8 bytes. A \x escape in C++ takes in every hex digit that follows, so \xBC may
    // stand before the n of the name but could not stand directly before a letter from a to f.
    BoxSimProcess sim(
        QStringLiteral("enigma2"),
        {QStringLiteral("--channel"),
         QString::fromUtf8("M\xC3\xBCnchen \"TV\" \\ \xE2\x82\xAC \xF0\x9F\x93\xBA")});
    ASSERT_TRUE(sim.ready());
    const QByteArray answer = rawGet(sim.httpPort(), "/api/statusinfo");
    EXPECT_TRUE(answer.contains(
        "\n \"currservice_station\": \"M\\u00fcnchen \\\"TV\\\" \\\\ \\u20ac \\ud83d\\udcfa\",\n"));
}

TEST(Enigma2Simulator, KeepsTheConnectionAndSendsGzipToClientsThatAskForIt) {
    BoxSimProcess sim(QStringLiteral("enigma2"), {});
    ASSERT_TRUE(sim.ready());
    RawHttpClient client(sim.httpPort());
    // Both requests go out in one write, so the second is already waiting when the first is
    // answered. Only the first asks for gzip; only the second brings a session cookie, and its
    // answer then sets none.
    client.send("GET /api/statusinfo HTTP/1.1\r\nHost: box\r\nAccept-Encoding: gzip, deflate\r\n"
                "\r\nGET /api/remotecontrol?command=11 HTTP/1.1\r\nHost: box\r\n"
                "Cookie: TWISTED_SESSION=ab\r\n\r\n");
    // Must stop the test on failure, since answers[0] and answers[1] are read without a check of
    // the list's size.
    ASSERT_TRUE(client.waitForAnswers(2));
    const QList<QByteArray> answers = splitAnswers(client.received());
    // The compressed answer is sent in chunks, which replace the Content-Length header.
    EXPECT_TRUE(answers[0].startsWith("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n"));
    EXPECT_TRUE(answers[0].contains("\r\nContent-Encoding: gzip\r\n"));
    EXPECT_FALSE(answers[0].contains("Content-Length"));
    EXPECT_TRUE(answers[0].contains("\r\n\x1F\x8B\x08")); // the first chunk: a gzip stream
    // Written out rather than built with result(), whose frame has the "Connection: close" and
    // Set-Cookie headers that must be absent here.
    EXPECT_EQ(stableAnswer(answers[1]),
              "HTTP/1.1 200 OK\r\nServer: TwistedWeb/22.10.0\r\nDate: *\r\n"
              "Content-Type: application/json; charset=utf-8\r\nContent-Length: 66\r\n\r\n"
              "{\n \"result\": true,\n \"message\": \"RC command '11' has been issued\"\n}");
    EXPECT_TRUE(client.connected());

    // Qt's own client asks for gzip and reads the same JSON out of it.
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(
        QUrl(QStringLiteral("http://127.0.0.1:%1/api/statusinfo").arg(sim.httpPort()))));
    // The reply makes progress only while events run, so the test has to wait in waitUntil and not
    // block. If it stops here, the manager still owns the reply and deletes it.
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(reply->readAll(), kRunning);
    delete reply;
}

TEST(Enigma2Simulator, AsksForTheUserAndPasswordItIsGiven) {
    BoxSimProcess sim(QStringLiteral("enigma2"),
                      {QStringLiteral("--user"), QStringLiteral("root"),
                       QStringLiteral("--password"), QStringLiteral("geheim")});
    ASSERT_TRUE(sim.ready());
    const QByteArray page("\n<html>\n  <head><title>401 - Unauthorized</title></head>\n  <body>\n"
                          "    <h1>Unauthorized</h1>\n    <p>401 Authentication required</p>\n"
                          "  </body>\n</html>\n");
    // The challenge header takes the extra place in the frame, ahead of Content-Type.
    const QByteArray refused = twisted("401 Unauthorized", "text/html; charset=utf-8", page,
                                       "WWW-Authenticate: Basic realm=\"OpenWebif\"\r\n");
    const QByteArray wrong =
        "Authorization: Basic " + QByteArray("root:falsch").toBase64() + "\r\n";
    const QByteArray right =
        "Authorization: Basic " + QByteArray("root:geheim").toBase64() + "\r\n";
    // The last number is how many lines the request should bring, matching the list checked below:
    // one without credentials, two with them, because the simulator then reports the header first.
    const SimReply none = exchange(sim, "/api/statusinfo", 1);
    EXPECT_EQ(stableAnswer(none.answer), refused);
    EXPECT_EQ(none.lines, QList<QByteArray>{"auth refused"});
    const SimReply bad = exchange(sim, "/api/statusinfo", 2, wrong);
    EXPECT_EQ(stableAnswer(bad.answer), refused);
    // The parentheses keep the macro from taking the comma inside the braces for one between its
    // own arguments.
    EXPECT_EQ(bad.lines,
              (QList<QByteArray>{"http authorization Basic cm9vdDpmYWxzY2g=", "auth refused"}));
    // The same process has just refused two requests, so this also shows that a refusal does not
    // lock out the right password. The key line appears only now: nothing refused got as far as
    // the remote control.
    const SimReply accepted = exchange(sim, "/api/remotecontrol?command=401", 2, right);
    EXPECT_EQ(stableAnswer(accepted.answer), result(true, "RC command '401' has been issued"));
    EXPECT_EQ(accepted.lines,
              (QList<QByteArray>{"http authorization Basic cm9vdDpnZWhlaW0=", "key 401 KEY_BLUE"}));
}

} // namespace
