<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AvahiServiceBrowser</name>
    <message>
        <source>Avahi is not running</source>
        <translation>Avahi läuft nicht</translation>
    </message>
    <message>
        <source>Avahi: %1</source>
        <translation>Avahi: %1</translation>
    </message>
    <message>
        <source>no system bus, so no Avahi</source>
        <translation>kein Systembus, also kein Avahi</translation>
    </message>
</context>
<context>
    <name>BoxKinds</name>
    <message>
        <source>Enigma2</source>
        <translation>Enigma2</translation>
    </message>
    <message>
        <source>Neutrino</source>
        <translation>Neutrino</translation>
    </message>
    <message>
        <source>old box (telnet)</source>
        <translation>alte Box (Telnet)</translation>
    </message>
</context>
<context>
    <name>BoxLink</name>
    <message>
        <source>Wake-on-LAN: no MAC of the box known</source>
        <translation>Wake-on-LAN: keine MAC-Adresse der Box bekannt</translation>
    </message>
    <message>
        <source>Wake-on-LAN sent to </source>
        <translation>Wake-on-LAN gesendet an </translation>
    </message>
    <message>
        <source>Wake-on-LAN: the packet to %1 could not be sent</source>
        <translation>Wake-on-LAN: Das Paket an %1 konnte nicht gesendet werden</translation>
    </message>
    <message>
        <source>the box asks for a login to stream; give its user name in the login dialog or as BoxUser</source>
        <translation>die Box verlangt zum Streamen eine Anmeldung; geben Sie ihren Benutzernamen im Anmeldedialog oder als BoxUser an</translation>
    </message>
</context>
<context>
    <name>BoxProtocol</name>
    <message>
        <source>the box does not offer a channel list</source>
        <translation>die Box bietet keine Senderliste</translation>
    </message>
    <message>
        <source>the box does not offer zapping by channel</source>
        <translation>die Box bietet kein Umschalten nach Sender</translation>
    </message>
    <message>
        <source>the box does not stream its channels</source>
        <translation>die Box streamt ihre Sender nicht</translation>
    </message>
    <message>
        <source>the box does not offer a picture of the television</source>
        <translation>die Box bietet kein Bild des Fernsehers</translation>
    </message>
</context>
<context>
    <name>BoxStatus</name>
    <message>
        <source>not known yet</source>
        <translation>noch unbekannt</translation>
    </message>
    <message>
        <source>running</source>
        <translation>eingeschaltet</translation>
    </message>
    <message>
        <source>in standby</source>
        <translation>im Standby</translation>
    </message>
    <message>
        <source>unreachable</source>
        <translation>nicht erreichbar</translation>
    </message>
    <message>
        <source>asks for a user name and password</source>
        <translation>verlangt Benutzername und Passwort</translation>
    </message>
    <message>
        <source>Box %1: %2</source>
        <translation>Box %1: %2</translation>
    </message>
    <message>
        <source>
Volume %1 %</source>
        <translation>
Lautstärke %1 %</translation>
    </message>
    <message>
        <source>, muted</source>
        <translation>, stumm</translation>
    </message>
    <message>
        <source>, %1–%2 (%3 min left)</source>
        <translation>, %1–%2 (noch %3 min)</translation>
    </message>
    <message>
        <source>; next: </source>
        <translation>; danach: </translation>
    </message>
</context>
<context>
    <name>BoxWebClient</name>
    <message>
        <source>no box address to send to</source>
        <translation>keine Box-Adresse, an die gesendet werden kann</translation>
    </message>
    <message>
        <source>%1 is not an address to send to</source>
        <translation>%1 ist keine Adresse, an die sich senden lässt</translation>
    </message>
    <message>
        <source>%1 sent too long an answer</source>
        <translation>%1 hat eine zu lange Antwort gesendet</translation>
    </message>
    <message>
        <source>%1 shows a certificate not accepted yet (SHA-256 %2); nothing is sent until it is</source>
        <translation>%1 zeigt ein noch nicht angenommenes Zertifikat (SHA-256 %2); bis zur Annahme wird nichts gesendet</translation>
    </message>
    <message>
        <source>%1 shows another certificate (SHA-256 %2) than the one accepted (SHA-256 %3); nothing is sent until it is accepted</source>
        <translation>%1 zeigt ein anderes Zertifikat (SHA-256 %2) als das angenommene (SHA-256 %3); bis zur Annahme wird nichts gesendet</translation>
    </message>
    <message>
        <source>nothing goes to %1 until its certificate is accepted</source>
        <translation>an %1 geht nichts, bis sein Zertifikat angenommen ist</translation>
    </message>
    <message>
        <source>%1 is outside the local network: its password does not go there over plain HTTP; use https://%2</source>
        <translation>%1 liegt außerhalb des lokalen Netzwerks: Das Passwort geht nicht über unverschlüsseltes HTTP dorthin; verwenden Sie https://%2</translation>
    </message>
    <message>
        <source>%1 accepts only its own network</source>
        <translation>%1 nimmt nur Anfragen aus dem eigenen Netzwerk an</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>NAME</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>Sends the box a key of the remote (--list-keys names them).</source>
        <translation>Sendet der Box eine Taste der Fernbedienung (--list-keys nennt sie).</translation>
    </message>
    <message>
        <source>TEXT</source>
        <translation>TEXT</translation>
    </message>
    <message>
        <source>Shows TEXT on the television.</source>
        <translation>Zeigt TEXT auf dem Fernseher an.</translation>
    </message>
    <message>
        <source>Switches the box to the channel of that name (without regard to letter case and accents; the first that holds it).</source>
        <translation>Schaltet die Box auf den Sender dieses Namens um (ohne Rücksicht auf Groß- und Kleinschreibung und Akzente; den ersten, der ihn enthält).</translation>
    </message>
    <message>
        <source>NAME|ADDRESS</source>
        <translation>NAME|ADRESSE</translation>
    </message>
    <message>
        <source>Makes a known box current (by its name or address), or the box at ADDRESS; the other options then go to it.</source>
        <translation>Macht eine bekannte Box (nach Name oder Adresse) oder die Box unter ADRESSE zur aktuellen Box; die anderen Optionen gehen dann an sie.</translation>
    </message>
    <message>
        <source>Wakes the box (Wake-on-LAN, as &quot;Wake the box&quot;).</source>
        <translation>Weckt die Box auf (Wake-on-LAN, wie „Box aufwecken“).</translation>
    </message>
    <message>
        <source>Brings the remote forward.</source>
        <translation>Holt die Fernbedienung in den Vordergrund.</translation>
    </message>
    <message>
        <source>Ends the running copy, which writes its settings as &quot;Quit&quot; does.</source>
        <translation>Beendet die laufende Instanz, die ihre Einstellungen wie bei „Beenden“ speichert.</translation>
    </message>
    <message>
        <source>Prints what the status light says, and what is on now and next.</source>
        <translation>Gibt aus, was die Statusanzeige meldet und was jetzt und danach läuft.</translation>
    </message>
    <message>
        <source>kanalino: %1
Try &apos;kanalino --help&apos; for more information.</source>
        <translation>kanalino: %1
„kanalino --help“ gibt weitere Informationen.</translation>
    </message>
    <message>
        <source>A remote control for a set-top box. Without options it shows the remote; with one, the running copy carries it out (or this one, once started) and this process ends.</source>
        <translation>Eine Fernbedienung für eine Set-Top-Box. Ohne Optionen zeigt sie die Fernbedienung; mit einer führt die laufende Instanz sie aus (oder diese, sobald sie gestartet ist), und dieser Prozess endet.</translation>
    </message>
    <message>
        <source>Displays this help.</source>
        <translation>Zeigt diese Hilfe an.</translation>
    </message>
    <message>
        <source>Prints the names of the keys that --key takes.</source>
        <translation>Gibt die Namen der Tasten aus, die --key annimmt.</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>unerwartetes Argument „%1“</translation>
    </message>
    <message>
        <source>Usage: kanalino [option]</source>
        <translation>Aufruf: kanalino [Option]</translation>
    </message>
    <message>
        <source>--%1 may be given once</source>
        <translation>--%1 darf nur einmal angegeben werden</translation>
    </message>
    <message>
        <source>--%1 needs a value</source>
        <translation>--%1 braucht einen Wert</translation>
    </message>
    <message>
        <source>%1 cannot be given together: one at a time</source>
        <translation>%1 können nicht zusammen angegeben werden: nur eine auf einmal</translation>
    </message>
    <message>
        <source>there is no key &apos;%1&apos;; the keys are: %2</source>
        <translation>es gibt keine Taste „%1“; die Tasten sind: %2</translation>
    </message>
    <message>
        <source>a message has at most %1 characters; this one has %2</source>
        <translation>eine Nachricht hat höchstens %1 Zeichen; diese hat %2</translation>
    </message>
</context>
<context>
    <name>Enigma2Answers</name>
    <message>
        <source>the box did not zap</source>
        <translation>die Box hat nicht umgeschaltet</translation>
    </message>
</context>
<context>
    <name>Enigma2Kind</name>
    <message>
        <source>the channel shown is not known yet</source>
        <translation>der angezeigte Sender ist noch nicht bekannt</translation>
    </message>
</context>
<context>
    <name>FailureText</name>
    <message>
        <source>connection refused by %1</source>
        <translation>Verbindung von %1 abgelehnt</translation>
    </message>
    <message>
        <source>connection closed by %1</source>
        <translation>Verbindung von %1 geschlossen</translation>
    </message>
    <message>
        <source>host not found: %1</source>
        <translation>Rechner nicht gefunden: %1</translation>
    </message>
    <message>
        <source>no route to %1</source>
        <translation>keine Route zu %1</translation>
    </message>
    <message>
        <source>connection to %1 timed out</source>
        <translation>Zeitüberschreitung der Verbindung zu %1</translation>
    </message>
    <message>
        <source>not allowed to connect to %1</source>
        <translation>keine Erlaubnis, sich mit %1 zu verbinden</translation>
    </message>
    <message>
        <source>out of resources connecting to %1</source>
        <translation>keine Ressourcen für die Verbindung zu %1</translation>
    </message>
    <message>
        <source>no answer from %1 in time</source>
        <translation>keine rechtzeitige Antwort von %1</translation>
    </message>
    <message>
        <source>connection to %1 failed: %2</source>
        <translation>Verbindung zu %1 fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>%1 asks for a user name and password</source>
        <translation>%1 verlangt Benutzername und Passwort</translation>
    </message>
</context>
<context>
    <name>GuideRequest</name>
    <message>
        <source>a channel list</source>
        <translation>Senderliste</translation>
    </message>
    <message>
        <source>zapping</source>
        <translation>Umschalten</translation>
    </message>
    <message>
        <source>a picture of the television</source>
        <translation>Fernsehbild</translation>
    </message>
    <message>
        <source>the box does not offer %1</source>
        <translation>die Box bietet Folgendes nicht: %1</translation>
    </message>
    <message>
        <source>%1 gave an answer that does not read as %2</source>
        <translation>%1 hat eine Antwort gegeben, die sich nicht als %2 lesen lässt</translation>
    </message>
</context>
<context>
    <name>HttpFetch</name>
    <message>
        <source>no box address to send to</source>
        <translation>keine Box-Adresse, an die gesendet werden kann</translation>
    </message>
    <message>
        <source>%1 is not an address to send to</source>
        <translation>%1 ist keine Adresse, an die sich senden lässt</translation>
    </message>
    <message>
        <source>no answer from %1 in time</source>
        <translation>keine rechtzeitige Antwort von %1</translation>
    </message>
</context>
<context>
    <name>InstanceLock</name>
    <message>
        <source>the lock file keeps changing</source>
        <translation>die Sperrdatei ändert sich ständig</translation>
    </message>
</context>
<context>
    <name>KeyHelp</name>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>sends %1</source>
        <translation>sendet %1</translation>
    </message>
    <message>
        <source>%1 — %2 in keyboard mode</source>
        <translation>%1 – %2 im Tastaturmodus</translation>
    </message>
    <message>
        <source>Digit 1</source>
        <translation>Ziffer 1</translation>
    </message>
    <message>
        <source>Digit 2</source>
        <translation>Ziffer 2</translation>
    </message>
    <message>
        <source>Digit 3</source>
        <translation>Ziffer 3</translation>
    </message>
    <message>
        <source>Digit 4</source>
        <translation>Ziffer 4</translation>
    </message>
    <message>
        <source>Digit 5</source>
        <translation>Ziffer 5</translation>
    </message>
    <message>
        <source>Digit 6</source>
        <translation>Ziffer 6</translation>
    </message>
    <message>
        <source>Digit 7</source>
        <translation>Ziffer 7</translation>
    </message>
    <message>
        <source>Digit 8</source>
        <translation>Ziffer 8</translation>
    </message>
    <message>
        <source>Digit 9</source>
        <translation>Ziffer 9</translation>
    </message>
    <message>
        <source>Digit 0</source>
        <translation>Ziffer 0</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Nach links</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Nach rechts</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>Setup</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Volume up</source>
        <translation>Lauter</translation>
    </message>
    <message>
        <source>Volume down</source>
        <translation>Leiser</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>Ein/Aus</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>starts or stops a recording (a series of keys)</source>
        <translation>startet oder beendet eine Aufnahme (eine Tastenfolge)</translation>
    </message>
    <message>
        <source>Scart</source>
        <translation>Scart</translation>
    </message>
    <message>
        <source>switches the box to the scart input (a series of keys)</source>
        <translation>schaltet die Box auf den Scart-Eingang (eine Tastenfolge)</translation>
    </message>
    <message>
        <source>Hide to the notification area</source>
        <translation>In den Infobereich ausblenden</translation>
    </message>
    <message>
        <source>hides the window to the notification area</source>
        <translation>blendet das Fenster in den Infobereich aus</translation>
    </message>
    <message>
        <source>Show the message on the television</source>
        <translation>Nachricht auf dem Fernseher anzeigen</translation>
    </message>
    <message>
        <source>shows the message on the television</source>
        <translation>zeigt die Nachricht auf dem Fernseher an</translation>
    </message>
    <message>
        <source>Log in to the box again</source>
        <translation>Erneut an der Box anmelden</translation>
    </message>
    <message>
        <source>logs in to the box again</source>
        <translation>meldet sich erneut an der Box an</translation>
    </message>
    <message>
        <source>Quit Kanalino</source>
        <translation>Kanalino beenden</translation>
    </message>
    <message>
        <source>ends Kanalino at once</source>
        <translation>beendet Kanalino sofort</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Sender</translation>
    </message>
    <message>
        <source>opens the box&apos;s channel list</source>
        <translation>öffnet die Senderliste der Box</translation>
    </message>
    <message>
        <source>CloneDVD</source>
        <translation>CloneDVD</translation>
    </message>
    <message>
        <source>starts CloneDVD or brings it to the front</source>
        <translation>startet CloneDVD oder holt es in den Vordergrund</translation>
    </message>
    <message>
        <source>DVD Decrypter</source>
        <translation>DVD Decrypter</translation>
    </message>
    <message>
        <source>starts DVD Decrypter or brings it to the front</source>
        <translation>startet DVD Decrypter oder holt es in den Vordergrund</translation>
    </message>
    <message>
        <source>TMPGEnc DVD Author</source>
        <translation>TMPGEnc DVD Author</translation>
    </message>
    <message>
        <source>starts TMPGEnc DVD Author or brings it to the front</source>
        <translation>startet TMPGEnc DVD Author oder holt es in den Vordergrund</translation>
    </message>
    <message>
        <source>PowerDVD</source>
        <translation>PowerDVD</translation>
    </message>
    <message>
        <source>starts PowerDVD</source>
        <translation>startet PowerDVD</translation>
    </message>
    <message>
        <source>MPEG browser</source>
        <translation>MPEG-Browser</translation>
    </message>
    <message>
        <source>starts the MPEG browser</source>
        <translation>startet den MPEG-Browser</translation>
    </message>
</context>
<context>
    <name>KeySender</name>
    <message>
        <source>%1 was not sent: the same key went less than %2 ms ago</source>
        <translation>%1 wurde nicht gesendet: dieselbe Taste ging vor weniger als %2 ms hinaus</translation>
    </message>
</context>
<context>
    <name>KeyboardKey</name>
    <message>
        <source>Up arrow</source>
        <translation>Pfeil nach oben</translation>
    </message>
    <message>
        <source>Down arrow</source>
        <translation>Pfeil nach unten</translation>
    </message>
    <message>
        <source>Left arrow</source>
        <translation>Pfeil nach links</translation>
    </message>
    <message>
        <source>Right arrow</source>
        <translation>Pfeil nach rechts</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Pos1</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Ende</translation>
    </message>
</context>
<context>
    <name>NeutrinoKind</name>
    <message>
        <source>the channel shown is not known yet</source>
        <translation>der angezeigte Sender ist noch nicht bekannt</translation>
    </message>
</context>
<context>
    <name>Platform</name>
    <message>
        <source>Wayland hides keys typed into other windows</source>
        <translation>Wayland verbirgt Tasten, die in anderen Fenstern gedrückt werden</translation>
    </message>
    <message>
        <source>no X11 display to read keys from</source>
        <translation>keine X11-Anzeige, von der sich Tasten lesen lassen</translation>
    </message>
    <message>
        <source>%1 hides keys typed into other windows</source>
        <translation>%1 verbirgt Tasten, die in anderen Fenstern gedrückt werden</translation>
    </message>
</context>
<context>
    <name>PopupSender</name>
    <message>
        <source>the message did not reach %1</source>
        <translation>die Nachricht hat %1 nicht erreicht</translation>
    </message>
</context>
<context>
    <name>StartFailure</name>
    <message>
        <source>No program given</source>
        <translation>Kein Programm angegeben</translation>
    </message>
    <message>
        <source>No program file in the path %1</source>
        <translation>Keine Programmdatei im Pfad %1</translation>
    </message>
    <message>
        <source>File not found: %1</source>
        <translation>Datei nicht gefunden: %1</translation>
    </message>
    <message>
        <source>Not an executable program: %1</source>
        <translation>Kein ausführbares Programm: %1</translation>
    </message>
    <message>
        <source>Wine is not installed; cannot start %1</source>
        <translation>Wine ist nicht installiert; %1 kann nicht gestartet werden</translation>
    </message>
    <message>
        <source>The program could not be started: %1</source>
        <translation>Das Programm konnte nicht gestartet werden: %1</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>kanalino: Kanalino is not running
</source>
        <translation>kanalino: Kanalino läuft nicht
</translation>
    </message>
</context>
<context>
    <name>StreamProbe</name>
    <message>
        <source>no answer from %1 in time</source>
        <translation>keine rechtzeitige Antwort von %1</translation>
    </message>
    <message>
        <source>%1 gave an answer that is no stream&apos;s</source>
        <translation>%1 hat eine Antwort gegeben, die kein Stream ist</translation>
    </message>
</context>
<context>
    <name>TelnetKind</name>
    <message>
        <source>the old box streams a channel by its programme&apos;s PIDs, which Kanalino does not ask for</source>
        <translation>die alte Box streamt einen Sender über die PIDs seines Programms, nach denen Kanalino nicht fragt</translation>
    </message>
    <message>
        <source>Box: %1 is lost, the box is not logged in</source>
        <translation>Box: %1 ist verloren, die Box ist nicht angemeldet</translation>
    </message>
</context>
<context>
    <name>TemporaryDownload</name>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>%1 could not be read back or removed</source>
        <translation>%1 konnte nicht zurückgelesen oder entfernt werden</translation>
    </message>
</context>
<context>
    <name>ToolLauncher</name>
    <message>
        <source>Operation failed</source>
        <translation>Vorgang fehlgeschlagen</translation>
    </message>
    <message>
        <source>Could not start %1: %2</source>
        <translation>%1 konnte nicht gestartet werden: %2</translation>
    </message>
</context>
<context>
    <name>WebProtocol</name>
    <message>
        <source>Box: a %1 box has no key %2</source>
        <translation>Box: Eine %1-Box hat keine Taste %2</translation>
    </message>
    <message>
        <source>Box: %1 did not take %2</source>
        <translation>Box: %1 hat %2 nicht angenommen</translation>
    </message>
    <message>
        <source>Box: %1 dropped, %2 key commands are waiting for %3</source>
        <translation>Box: %1 verworfen, %2 Tastenbefehle warten auf %3</translation>
    </message>
    <message>
        <source>Popup: %1 did not take the message</source>
        <translation>Popup: %1 hat die Nachricht nicht angenommen</translation>
    </message>
    <message>
        <source>Popup: dropped, %1 key commands are waiting for %2</source>
        <translation>Popup: verworfen, %1 Tastenbefehle warten auf %2</translation>
    </message>
    <message>
        <source>%1 gave an answer that is no status</source>
        <translation>%1 hat eine Antwort gegeben, die kein Status ist</translation>
    </message>
</context>
<context>
    <name>WindowFinder</name>
    <message>
        <source>The windows cannot be listed</source>
        <translation>Die Fenster lassen sich nicht auflisten</translation>
    </message>
</context>
<context>
    <name>X11KeyState</name>
    <message>
        <source>the X server has no XInput 2.1</source>
        <translation>der X-Server hat kein XInput 2.1</translation>
    </message>
    <message>
        <source>no event loop to report key presses</source>
        <translation>keine Ereignisschleife, die Tastendrücke meldet</translation>
    </message>
</context>
<context>
    <name>X11WindowSystem</name>
    <message>
        <source>The windows of the X display cannot be read</source>
        <translation>Die Fenster der X-Anzeige lassen sich nicht lesen</translation>
    </message>
</context>
<context>
    <name>kanalino::BoxSwitcher</name>
    <message>
        <source>Passwords: no keyring answers, so Kanalino.ini keeps them</source>
        <translation>Passwörter: Kein Schlüsselbund antwortet, daher bleiben sie in Kanalino.ini</translation>
    </message>
    <message>
        <source>Passwords: no keyring answers (%1), so Kanalino.ini keeps them</source>
        <translation>Passwörter: Kein Schlüsselbund antwortet (%1), daher bleiben sie in Kanalino.ini</translation>
    </message>
    <message>
        <source>Login: %1 refused the user name and password given twice; the login dialog opens again when the box is chosen anew</source>
        <translation>Anmeldung: %1 hat Benutzername und Passwort zweimal abgelehnt; der Anmeldedialog öffnet sich wieder, wenn die Box erneut gewählt wird</translation>
    </message>
</context>
<context>
    <name>kanalino::CertificateDialog</name>
    <message>
        <source>The box&apos;s certificate</source>
        <translation>Das Zertifikat der Box</translation>
    </message>
    <message>
        <source>&amp;Accept</source>
        <translation>&amp;Annehmen</translation>
    </message>
    <message>
        <source>&amp;Refuse</source>
        <translation>&amp;Ablehnen</translation>
    </message>
    <message>
        <source>The box %1 shows a certificate not accepted before. Accept it only if its SHA-256 fingerprint is the one the box itself shows:</source>
        <translation>Die Box %1 zeigt ein Zertifikat, das bisher nicht angenommen wurde. Nehmen Sie es nur an, wenn sein SHA-256-Fingerabdruck der ist, den die Box selbst anzeigt:</translation>
    </message>
    <message>
        <source>The box %1 shows another certificate than the one accepted before: someone may stand between Kanalino and the box. Nothing goes to it until you accept the new one. Its SHA-256 fingerprint:</source>
        <translation>Die Box %1 zeigt ein anderes Zertifikat als das bisher angenommene: Jemand könnte sich zwischen Kanalino und die Box geschaltet haben. Bis Sie das neue annehmen, geht nichts an die Box. Sein SHA-256-Fingerabdruck:</translation>
    </message>
    <message>
        <source>Accepted before:</source>
        <translation>Bisher angenommen:</translation>
    </message>
</context>
<context>
    <name>kanalino::ChannelChooser</name>
    <message>
        <source>Asking the box for its bouquets…</source>
        <translation>Die Box wird nach ihren Bouquets gefragt…</translation>
    </message>
    <message>
        <source>No channel list: </source>
        <translation>Keine Senderliste: </translation>
    </message>
    <message>
        <source>The box has no bouquet.</source>
        <translation>Die Box hat kein Bouquet.</translation>
    </message>
    <message>
        <source>Asking the box for the channels of %1…</source>
        <translation>Die Box wird nach den Sendern von %1 gefragt…</translation>
    </message>
    <message>
        <source>No channels: </source>
        <translation>Keine Sender: </translation>
    </message>
</context>
<context>
    <name>kanalino::ChannelWindow</name>
    <message>
        <source>Channels</source>
        <translation>Sender</translation>
    </message>
    <message>
        <source>Bouquet</source>
        <translation>Bouquet</translation>
    </message>
    <message>
        <source>Type to filter by name</source>
        <translation>Zum Filtern nach Namen tippen</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>The bouquet has no channel.</source>
        <translation>Das Bouquet hat keinen Sender.</translation>
    </message>
    <message>
        <source>One channel.</source>
        <translation>Ein Sender.</translation>
    </message>
    <message numerus="yes">
        <source>%n channels.</source>
        <translation>
            <numerusform>%n Sender.</numerusform>
            <numerusform>%n Sender.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n channels.</source>
        <translation>
            <numerusform>%1 von %n Sender.</numerusform>
            <numerusform>%1 von %n Sendern.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kanalino::CommandRunner</name>
    <message>
        <source>Box: no answer within %1 s</source>
        <translation>Box: keine Antwort innerhalb von %1 s</translation>
    </message>
    <message>
        <source>no known box is called &apos;%1&apos;</source>
        <translation>keine bekannte Box heißt „%1“</translation>
    </message>
    <message>
        <source>no known box is called &apos;%1&apos;; the known boxes: %2</source>
        <translation>keine bekannte Box heißt „%1“; die bekannten Boxen: %2</translation>
    </message>
    <message>
        <source>Box: another box was made current before this one answered</source>
        <translation>Box: Eine andere Box wurde zur aktuellen Box, bevor diese antwortete</translation>
    </message>
    <message>
        <source>%1 is the current box</source>
        <translation>%1 ist die aktuelle Box</translation>
    </message>
    <message>
        <source>Box: </source>
        <translation>Box: </translation>
    </message>
    <message>
        <source>no channel of the box is called &apos;%1&apos;</source>
        <translation>kein Sender der Box heißt „%1“</translation>
    </message>
    <message>
        <source>Zapped to %1</source>
        <translation>Umgeschaltet auf %1</translation>
    </message>
</context>
<context>
    <name>kanalino::FinderDialog</name>
    <message>
        <source>Find boxes on the network</source>
        <translation>Boxen im Netzwerk suchen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Use</source>
        <translation>Verwenden</translation>
    </message>
    <message>
        <source>Announced boxes are not looked for: %1.</source>
        <translation>Nach angekündigten Boxen wird nicht gesucht: %1.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Looking for boxes on the local network…</source>
        <translation>Boxen im lokalen Netzwerk werden gesucht…</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>No box answered.</source>
        <translation>Keine Box hat geantwortet.</translation>
    </message>
    <message>
        <source>One box found.</source>
        <translation>Eine Box gefunden.</translation>
    </message>
    <message numerus="yes">
        <source>%n boxes found.</source>
        <translation>
            <numerusform>%n Box gefunden.</numerusform>
            <numerusform>%n Boxen gefunden.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kanalino::LoginDialog</name>
    <message>
        <source>Remember</source>
        <translation>Merken</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>The box %1 asks for a user name and password.</source>
        <translation>Die Box %1 verlangt Benutzername und Passwort.</translation>
    </message>
</context>
<context>
    <name>kanalino::MediaPlayerService</name>
    <message>
        <source>Media keys: off, %1 is taken on the session bus</source>
        <translation>Medientasten: aus, %1 ist auf dem Sitzungsbus bereits vergeben</translation>
    </message>
    <message>
        <source>Media keys: off, another program holds %1 on the session bus</source>
        <translation>Medientasten: aus, ein anderes Programm belegt %1 auf dem Sitzungsbus</translation>
    </message>
</context>
<context>
    <name>kanalino::MprisObject</name>
    <message>
        <source>Volume must be a number from 0.0 to 1.0</source>
        <translation>Volume muss eine Zahl von 0,0 bis 1,0 sein</translation>
    </message>
    <message>
        <source>Rate must be a number</source>
        <translation>Rate muss eine Zahl sein</translation>
    </message>
    <message>
        <source>%1 has no interface %2</source>
        <translation>%1 hat keine Schnittstelle %2</translation>
    </message>
    <message>
        <source>%1 takes (%2), not (%3)</source>
        <translation>%1 nimmt (%2), nicht (%3)</translation>
    </message>
    <message>
        <source>Kanalino does not support %1</source>
        <translation>Kanalino unterstützt %1 nicht</translation>
    </message>
    <message>
        <source>%1 has no method %2</source>
        <translation>%1 hat keine Methode %2</translation>
    </message>
    <message>
        <source>%1 has no property %2</source>
        <translation>%1 hat keine Eigenschaft %2</translation>
    </message>
    <message>
        <source>%1 is read-only</source>
        <translation>%1 ist schreibgeschützt</translation>
    </message>
    <message>
        <source>%1 is of type %2, not %3</source>
        <translation>%1 ist vom Typ %2, nicht %3</translation>
    </message>
</context>
<context>
    <name>kanalino::PictureWindow</name>
    <message>
        <source>TV picture</source>
        <translation>Fernsehbild</translation>
    </message>
    <message>
        <source>What the television shows</source>
        <translation>Was der Fernseher zeigt</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Save as PNG…</source>
        <translation>Als PNG speichern…</translation>
    </message>
    <message>
        <source>Asking the box for a picture…</source>
        <translation>Die Box wird nach einem Bild gefragt…</translation>
    </message>
    <message>
        <source>the box sent a picture of %1 × %2, larger than any television&apos;s</source>
        <translation>die Box hat ein Bild von %1 × %2 gesendet, größer als das jedes Fernsehers</translation>
    </message>
    <message>
        <source>the box sent something that is no picture</source>
        <translation>die Box hat etwas gesendet, das kein Bild ist</translation>
    </message>
    <message>
        <source>%1 × %2, every %3 s</source>
        <translation>%1 × %2, alle %3 s</translation>
    </message>
    <message>
        <source>No picture: %1.</source>
        <translation>Kein Bild: %1.</translation>
    </message>
    <message>
        <source>there is no picture yet</source>
        <translation>es gibt noch kein Bild</translation>
    </message>
    <message>
        <source>Save the TV picture</source>
        <translation>Fernsehbild speichern</translation>
    </message>
    <message>
        <source>tv-picture.png</source>
        <translation>fernsehbild.png</translation>
    </message>
    <message>
        <source>PNG pictures (*.png)</source>
        <translation>PNG-Bilder (*.png)</translation>
    </message>
    <message>
        <source>%1 cannot be written</source>
        <translation>%1 kann nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>kanalino::Remote</name>
    <message>
        <source>Keyboard mode: off, </source>
        <translation>Tastaturmodus: aus, </translation>
    </message>
    <message>
        <source>Keyboard mode: polling, </source>
        <translation>Tastaturmodus: Abfrage, </translation>
    </message>
    <message>
        <source>Box: the certificate of %1 is refused; nothing goes to it, the reset key asks again</source>
        <translation>Box: Das Zertifikat von %1 ist abgelehnt; an die Box geht nichts, die Reset-Taste fragt erneut</translation>
    </message>
</context>
<context>
    <name>kanalino::RemoteMenu</name>
    <message>
        <source>Boxes</source>
        <translation>Boxen</translation>
    </message>
    <message>
        <source>Find boxes on the network…</source>
        <translation>Boxen im Netzwerk suchen…</translation>
    </message>
    <message>
        <source>Channels…</source>
        <translation>Sender…</translation>
    </message>
    <message>
        <source>Watch on this PC</source>
        <translation>Auf diesem PC ansehen</translation>
    </message>
    <message>
        <source>TV picture…</source>
        <translation>Fernsehbild…</translation>
    </message>
    <message>
        <source>Wake the box</source>
        <translation>Box aufwecken</translation>
    </message>
    <message>
        <source>Keyboard mode</source>
        <translation>Tastaturmodus</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>No box has answered yet</source>
        <translation>Noch keine Box hat geantwortet</translation>
    </message>
    <message>
        <source>Opens the channel shown in your player</source>
        <translation>Öffnet den angezeigten Sender in Ihrem Player</translation>
    </message>
    <message>
        <source>Not possible: %1</source>
        <translation>Nicht möglich: %1</translation>
    </message>
</context>
<context>
    <name>kanalino::SetupDialog</name>
    <message>
        <source>Set up your box</source>
        <translation>Box einrichten</translation>
    </message>
    <message>
        <source>Kanalino does not know the address of your box yet.</source>
        <translation>Kanalino kennt die Adresse Ihrer Box noch nicht.</translation>
    </message>
    <message>
        <source>Find boxes on the network…</source>
        <translation>Boxen im Netzwerk suchen…</translation>
    </message>
    <message>
        <source>Enter the address…</source>
        <translation>Adresse eingeben…</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>192.168.1.20 or a host name</source>
        <translation>192.168.1.20 oder ein Rechnername</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Use</source>
        <translation>Verwenden</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Adresse:</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>Art:</translation>
    </message>
    <message>
        <source>Enter the address of the box, such as 192.168.1.20.</source>
        <translation>Geben Sie die Adresse der Box ein, etwa 192.168.1.20.</translation>
    </message>
    <message>
        <source>Enter the address alone, without http:// or a path: 192.168.1.20, say, or https://192.168.1.20 for a box that speaks HTTPS.</source>
        <translation>Geben Sie nur die Adresse ein, ohne http:// oder Pfad: etwa 192.168.1.20, oder https://192.168.1.20 für eine Box, die HTTPS spricht.</translation>
    </message>
    <message>
        <source>An address has no spaces in it.</source>
        <translation>Eine Adresse enthält keine Leerzeichen.</translation>
    </message>
    <message>
        <source>Enter the address without a port: Kanalino reaches the box on its own ports.</source>
        <translation>Geben Sie die Adresse ohne Port ein: Kanalino erreicht die Box über ihre eigenen Ports.</translation>
    </message>
    <message>
        <source>That is too long for an address: at most %1 characters.</source>
        <translation>Das ist zu lang für eine Adresse: höchstens %1 Zeichen.</translation>
    </message>
    <message>
        <source>That is neither an IP address (four numbers, such as 192.168.1.20) nor a host name.</source>
        <translation>Das ist weder eine IP-Adresse (vier Zahlen, etwa 192.168.1.20) noch ein Rechnername.</translation>
    </message>
</context>
<context>
    <name>kanalino::SingleInstance</name>
    <message>
        <source>kanalino: %1 on the single-instance channel was dropped
</source>
        <translation>kanalino: %1 auf dem Einzelinstanz-Kanal wurde verworfen
</translation>
    </message>
    <message>
        <source>cannot create the lock file %1: %2</source>
        <translation>die Sperrdatei %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>the running copy of Kanalino does not answer within %1 s (%2); nothing was done</source>
        <translation>die laufende Instanz von Kanalino antwortet nicht innerhalb von %1 s (%2); nichts wurde getan</translation>
    </message>
    <message>
        <source>The running copy of the program cannot be reached (%1).</source>
        <translation>Die laufende Instanz des Programms ist nicht erreichbar (%1).</translation>
    </message>
    <message>
        <source>a process of another user</source>
        <translation>ein Prozess eines anderen Benutzers</translation>
    </message>
    <message>
        <source>a request longer than any</source>
        <translation>eine Anfrage, länger als jede gültige</translation>
    </message>
    <message>
        <source>a command whose asker had given up on it</source>
        <translation>ein Befehl, dessen Absender nicht mehr wartete</translation>
    </message>
    <message>
        <source>a request that does not read</source>
        <translation>eine unlesbare Anfrage</translation>
    </message>
    <message>
        <source>no answer</source>
        <translation>keine Antwort</translation>
    </message>
    <message>
        <source>the running copy of Kanalino replied what does not read as a reply</source>
        <translation>die laufende Instanz von Kanalino hat etwas geantwortet, das sich nicht als Antwort lesen lässt</translation>
    </message>
    <message>
        <source>the running copy of Kanalino took the command but did not reply within %1 s</source>
        <translation>die laufende Instanz von Kanalino hat den Befehl angenommen, aber nicht innerhalb von %1 s geantwortet</translation>
    </message>
    <message>
        <source>; its lock cannot be taken over: </source>
        <translation>; ihre Sperre kann nicht übernommen werden: </translation>
    </message>
</context>
<context>
    <name>kanalino::StatusLight</name>
    <message>
        <source>Status light</source>
        <translation>Statusanzeige</translation>
    </message>
    <message>
        <source>Box: not known yet</source>
        <translation>Box: noch unbekannt</translation>
    </message>
</context>
<context>
    <name>kanalino::StreamOpener</name>
    <message>
        <source>Watch on this PC: </source>
        <translation>Auf diesem PC ansehen: </translation>
    </message>
    <message>
        <source>Watch on this PC: the desktop has no player for %1</source>
        <translation>Auf diesem PC ansehen: Die Arbeitsumgebung hat keinen Player für %1</translation>
    </message>
    <message>
        <source>Watch on this PC: the player &quot;%1&quot; could not be started</source>
        <translation>Auf diesem PC ansehen: Der Player „%1“ konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
</TS>
