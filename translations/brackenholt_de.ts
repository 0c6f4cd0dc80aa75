<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: GPL-3.0-or-later -->
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>BoardWidget</name>
    <message>
        <source>covered</source>
        <translation>verdeckt</translation>
    </message>
    <message>
        <source>flagged</source>
        <translation>markiert</translation>
    </message>
    <message>
        <source>wrong flag</source>
        <translation>falsch markiert</translation>
    </message>
    <message>
        <source>mine</source>
        <translation>Mine</translation>
    </message>
    <message>
        <source>exploded mine</source>
        <translation>explodierte Mine</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>leer</translation>
    </message>
    <message>
        <source>%1, column %2, row %3</source>
        <translation>%1, Spalte %2, Zeile %3</translation>
    </message>
    <message>
        <source>nothing opened</source>
        <translation>nichts geöffnet</translation>
    </message>
    <message>
        <source>edge</source>
        <translation>Rand</translation>
    </message>
    <message numerus="yes">
        <source>%n cells opened</source>
        <translation>
            <numerusform>%n Kästchen geöffnet</numerusform>
            <numerusform>%n Kästchen geöffnet</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1, %n cells opened</source>
        <translation>
            <numerusform>%1, %n Kästchen geöffnet</numerusform>
            <numerusform>%1, %n Kästchen geöffnet</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1, %2 mines left</source>
        <translation>
            <numerusform>%1, %2 Mine übrig</numerusform>
            <numerusform>%1, %2 Minen übrig</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, column %2</source>
        <translation>%1, Spalte %2</translation>
    </message>
    <message>
        <source>%1, row %2</source>
        <translation>%1, Zeile %2</translation>
    </message>
    <message>
        <source>around column %1, row %2: %3</source>
        <translation>um Spalte %1, Zeile %2: %3</translation>
    </message>
    <message>
        <source>row %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
</context>
<context>
    <name>CheckedFile</name>
    <message>
        <source>The file holds %1 of %2 bytes.</source>
        <translation>Die Datei enthält %1 von %2 Bytes.</translation>
    </message>
</context>
<context>
    <name>GameSummary</name>
    <message>
        <source>Game won in %1 seconds, 3BV %2</source>
        <translation>Spiel gewonnen in %1 Sekunden, 3BV %2</translation>
    </message>
    <message>
        <source>Game won in %1 seconds, 3BV %2, %3 per second</source>
        <translation>Spiel gewonnen in %1 Sekunden, 3BV %2, %3 pro Sekunde</translation>
    </message>
    <message>
        <source>Won in %1 s</source>
        <translation>Gewonnen in %1 s</translation>
    </message>
    <message>
        <source>Lost after %1 s</source>
        <translation>Verloren nach %1 s</translation>
    </message>
    <message>
        <source>3BV %1/%2</source>
        <translation>3BV %1/%2</translation>
    </message>
    <message>
        <source>%1 3BV/s</source>
        <translation>%1 3BV/s</translation>
    </message>
    <message>
        <source>IOE %1</source>
        <translation>IOE %1</translation>
    </message>
    <message>
        <source>correctness %1</source>
        <translation>Korrektheit %1</translation>
    </message>
    <message>
        <source>throughput %1</source>
        <translation>Durchsatz %1</translation>
    </message>
    <message>
        <source>Game lost after %1 seconds, 3BV %2, %3 solved</source>
        <translation>Spiel verloren nach %1 Sekunden, 3BV %2, %3 gelöst</translation>
    </message>
</context>
<context>
    <name>Hint</name>
    <message>
        <source>column %1, row %2</source>
        <translation>Spalte %1, Zeile %2</translation>
    </message>
    <message>
        <source>the %1 at %2 has no more covered cells around it than mines left to find</source>
        <translation>die %1 in %2 hat nicht mehr verdeckte Felder um sich als Minen, die noch zu finden sind</translation>
    </message>
    <message>
        <source>the empty cell at %1 touches no mine</source>
        <translation>das leere Feld in %1 berührt keine Mine</translation>
    </message>
    <message>
        <source>the %1 at %2 already touches all its mines</source>
        <translation>die %1 in %2 berührt schon alle ihre Minen</translation>
    </message>
    <message>
        <source>the 1 at %1 already touches its flagged mine</source>
        <translation>die 1 in %1 berührt schon ihre markierte Mine</translation>
    </message>
    <message>
        <source>the %1 at %2 already touches its %1 flagged mines</source>
        <translation>die %1 in %2 berührt schon ihre %1 markierten Minen</translation>
    </message>
    <message>
        <source>the numbers at %1 and at %2 prove it</source>
        <translation>die Zahlen in %1 und in %2 beweisen es</translation>
    </message>
    <message>
        <source>the count of mines left proves it</source>
        <translation>die Zahl der übrigen Minen beweist es</translation>
    </message>
    <message>
        <source>the numbers at %1 and the count of mines left prove it</source>
        <translation>die Zahlen in %1 und die Zahl der übrigen Minen beweisen es</translation>
    </message>
    <message>
        <source>the numbers at %1 prove it</source>
        <translation>die Zahlen in %1 beweisen es</translation>
    </message>
    <message>
        <source>Any cell opens: the board is made around the first cell uncovered.</source>
        <translation>Jedes Feld öffnet sich: Das Spielfeld entsteht um das erste aufgedeckte Feld.</translation>
    </message>
    <message>
        <source>A guess is needed: no covered cell can be proved safe or a mine.</source>
        <translation>Hier muss geraten werden: Kein verdecktes Feld ist als sicher oder als Mine beweisbar.</translation>
    </message>
    <message>
        <source>The flag at %1 is wrong, the cell is safe: %2</source>
        <translation>Die Markierung in %1 ist falsch, das Feld ist sicher: %2</translation>
    </message>
    <message>
        <source>%1 is a mine: %2</source>
        <translation>%1 ist eine Mine: %2</translation>
    </message>
    <message>
        <source>%1 is safe: %2</source>
        <translation>%1 ist sicher: %2</translation>
    </message>
    <message>
        <source>No proof found in time: the covered cells beside the numbers have too many arrangements to try them all.</source>
        <translation>Kein Beweis in der verfügbaren Zeit gefunden: Die verdeckten Felder neben den Zahlen haben zu viele Anordnungen, um alle zu prüfen.</translation>
    </message>
</context>
<context>
    <name>HistoryCharts</name>
    <message>
        <source>3BV/s of won games</source>
        <translation>3BV/s gewonnener Spiele</translation>
    </message>
    <message numerus="yes">
        <source>3BV per second of the won games of each game type by date, with the mean of the last %n games</source>
        <translation>
            <numerusform>3BV pro Sekunde der gewonnenen Spiele jedes Spieltyps nach Datum, mit dem Mittel des letzten Spiels</numerusform>
            <numerusform>3BV pro Sekunde der gewonnenen Spiele jedes Spieltyps nach Datum, mit dem Mittel der letzten %n Spiele</numerusform>
        </translation>
    </message>
    <message>
        <source>Win rate by week</source>
        <translation>Gewinnquote je Woche</translation>
    </message>
    <message>
        <source>The share of games won in each week, in percent</source>
        <translation>Der Anteil gewonnener Spiele je Woche, in Prozent</translation>
    </message>
    <message numerus="yes">
        <source>%1, mean of %n</source>
        <translation>
            <numerusform>%1, Mittel aus %n</numerusform>
            <numerusform>%1, Mittel aus %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>3BV/s of won games (each point the mean of up to %n games in a row)</source>
        <translation>
            <numerusform>3BV/s gewonnener Spiele (jeder Punkt das Mittel aus bis zu %n Spiel in Folge)</numerusform>
            <numerusform>3BV/s gewonnener Spiele (jeder Punkt das Mittel aus bis zu %n Spielen in Folge)</numerusform>
        </translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>3BV/s</source>
        <translation>3BV/s</translation>
    </message>
    <message numerus="yes">
        <source>Win rate by %n weeks</source>
        <translation>
            <numerusform>Gewinnquote je %n Woche</numerusform>
            <numerusform>Gewinnquote je %n Wochen</numerusform>
        </translation>
    </message>
    <message>
        <source>Won (%)</source>
        <translation>Gewonnen (%)</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Woche</translation>
    </message>
    <message>
        <source>%1: %2, the latest mean %3</source>
        <translation>%1: %2, zuletzt im Mittel %3</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>no games</source>
        <translation>keine Spiele</translation>
    </message>
    <message>
        <source>%1 %2 percent</source>
        <translation>%1 %2 Prozent</translation>
    </message>
</context>
<context>
    <name>HistoryModel</name>
    <message>
        <source>Beginner</source>
        <translation>Anfänger</translation>
    </message>
    <message>
        <source>Intermediate</source>
        <translation>Fortgeschrittene</translation>
    </message>
    <message>
        <source>Expert</source>
        <translation>Experten</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>%1 × %2, %3 mines</source>
        <translation>%1 × %2, %3 Minen</translation>
    </message>
    <message>
        <source>No guessing</source>
        <translation>Ohne Raten</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>Klassisch</translation>
    </message>
    <message>
        <source>Won</source>
        <translation>Gewonnen</translation>
    </message>
    <message>
        <source>Lost</source>
        <translation>Verloren</translation>
    </message>
    <message>
        <source>Unfinished</source>
        <translation>Nicht beendet</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>Spielfeld</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modus</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Ausgang</translation>
    </message>
    <message>
        <source>Time (s)</source>
        <translation>Zeit (s)</translation>
    </message>
    <message>
        <source>3BV</source>
        <translation>3BV</translation>
    </message>
    <message>
        <source>3BV/s</source>
        <translation>3BV/s</translation>
    </message>
    <message>
        <source>IOE</source>
        <translation>IOE</translation>
    </message>
    <message>
        <source>Clicks</source>
        <translation>Klicks</translation>
    </message>
    <message>
        <source>Correctness</source>
        <translation>Korrektheit</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Odds</source>
        <translation>Wahrscheinlichkeiten</translation>
    </message>
    <message>
        <source>Played again</source>
        <translation>Nochmal gespielt</translation>
    </message>
    <message>
        <source>Imported</source>
        <translation>Importiert</translation>
    </message>
    <message>
        <source>Opened from a file</source>
        <translation>Aus einer Datei geöffnet</translation>
    </message>
    <message>
        <source>Throughput</source>
        <translation>Durchsatz</translation>
    </message>
    <message>
        <source>Not counted</source>
        <translation>Nicht gewertet</translation>
    </message>
    <message>
        <source>won</source>
        <translation>gewonnen</translation>
    </message>
    <message>
        <source>lost</source>
        <translation>verloren</translation>
    </message>
    <message>
        <source>unfinished</source>
        <translation>nicht beendet</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 Sekunden</translation>
    </message>
    <message>
        <source>3BV %1</source>
        <translation>3BV %1</translation>
    </message>
    <message>
        <source>3BV %1 of %2</source>
        <translation>3BV %1 von %2</translation>
    </message>
    <message>
        <source>%1 per second</source>
        <translation>%1 pro Sekunde</translation>
    </message>
    <message>
        <source>no guessing</source>
        <translation>ohne Raten</translation>
    </message>
    <message>
        <source>not counted: %1</source>
        <translation>nicht gewertet: %1</translation>
    </message>
    <message>
        <source>counted</source>
        <translation>gewertet</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Game %1 of %2</source>
        <translation>Spiel %1 vom %2</translation>
    </message>
    <message>
        <source>%1, %2, %3</source>
        <translation>%1, %2, %3</translation>
    </message>
    <message>
        <source>%1 after %2 seconds</source>
        <translation>%1 nach %2 Sekunden</translation>
    </message>
    <message>
        <source>3BV %1, %2 solved, %3 per second</source>
        <translation>3BV %1, %2 gelöst, %3 pro Sekunde</translation>
    </message>
    <message>
        <source>IOE %1, correctness %2, throughput %3</source>
        <translation>IOE %1, Korrektheit %2, Durchsatz %3</translation>
    </message>
    <message>
        <source>Not counted in personal bests: %1</source>
        <translation>Nicht für persönliche Bestwerte gewertet: %1</translation>
    </message>
    <message>
        <source>Counted in personal bests</source>
        <translation>Für persönliche Bestwerte gewertet</translation>
    </message>
    <message numerus="yes">
        <source>%n clicks: %1 left, %2 right, %3 chords, %4 effective</source>
        <translation>
            <numerusform>%n Klick: %1 links, %2 rechts, %3 beidhändig, %4 wirksam</numerusform>
            <numerusform>%n Klicks: %1 links, %2 rechts, %3 beidhändig, %4 wirksam</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HistoryStore</name>
    <message>
        <source>The game history &quot;%1&quot; was written by a newer version of Brackenholt. It is left as it is, and the games of this run are not kept.</source>
        <translation>Der Spielverlauf „%1“ wurde von einer neueren Version von Brackenholt geschrieben. Er bleibt unverändert, und die Spiele dieser Sitzung werden nicht gespeichert.</translation>
    </message>
    <message>
        <source>It is not a Brackenholt game history.</source>
        <translation>Die Datei ist kein Spielverlauf von Brackenholt.</translation>
    </message>
    <message>
        <source>It is damaged: %1</source>
        <translation>Die Datei ist beschädigt: %1</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be made.</source>
        <translation>Der Ordner „%1“ konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Qt&apos;s SQLite driver is not installed.</source>
        <translation>Der SQLite-Treiber von Qt ist nicht installiert.</translation>
    </message>
    <message>
        <source>Its table of games is not the one this version keeps.</source>
        <translation>Die Tabelle der Spiele darin ist nicht die, die diese Version führt.</translation>
    </message>
    <message>
        <source>It could not be moved aside: %1</source>
        <translation>Die Datei konnte nicht beiseitegelegt werden: %1</translation>
    </message>
    <message>
        <source>The game history &quot;%1&quot; could not be used. %2

It has been kept as &quot;%3&quot;, and a new history has been started.</source>
        <translation>Der Spielverlauf „%1“ konnte nicht verwendet werden. %2

Er wurde als „%3“ aufbewahrt, und ein neuer Spielverlauf wurde begonnen.</translation>
    </message>
    <message>
        <source>Your game history could not be saved to &quot;%1&quot;.</source>
        <translation>Ihr Spielverlauf konnte nicht in „%1“ gespeichert werden.</translation>
    </message>
    <message>
        <source>Brackenholt plays on and tries again after the next game.</source>
        <translation>Brackenholt läuft weiter und versucht es nach dem nächsten Spiel erneut.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>It belongs to another history.</source>
        <translation>Sie gehört zu einem anderen Spielverlauf.</translation>
    </message>
    <message>
        <source>It was left by a run of the game that stopped, and the history has been replaced since.</source>
        <translation>Sie stammt von einem abgebrochenen Lauf des Spiels, und der Spielverlauf wurde seitdem ersetzt.</translation>
    </message>
    <message>
        <source>The history it was written for is not there.</source>
        <translation>Der Spielverlauf, für den sie geschrieben wurde, ist nicht da.</translation>
    </message>
    <message>
        <source>A log file beside the game history &quot;%1&quot; does not belong to it. %2 It could not be moved aside: %3

The history is shown without it, and the games of this run are not kept.</source>
        <translation>Eine Protokolldatei neben dem Spielverlauf „%1“ gehört nicht zu ihm. %2 Sie konnte nicht beiseitegelegt werden: %3

Der Spielverlauf wird ohne sie gezeigt, und die Spiele dieses Laufs werden nicht aufbewahrt.</translation>
    </message>
    <message>
        <source>A log file beside the game history &quot;%1&quot; does not belong to it. %2

It was not merged into your history, which is as it was: it has been kept as &quot;%3&quot;.</source>
        <translation>Eine Protokolldatei neben dem Spielverlauf „%1“ gehört nicht zu ihm. %2

Sie wurde nicht in Ihren Spielverlauf übernommen, der unverändert ist: Sie wurde als „%3“ aufbewahrt.</translation>
    </message>
    <message>
        <source>It cannot be read by this version of Brackenholt, and its folder cannot be written.</source>
        <translation>Diese Version von Brackenholt kann ihn nicht lesen, und sein Ordner kann nicht beschrieben werden.</translation>
    </message>
    <message>
        <source>The game history &quot;%1&quot; can be read but not written: the file or its folder is read-only. It is shown as it is, and the games of this run are not kept.</source>
        <translation>Der Spielverlauf „%1“ kann gelesen, aber nicht geschrieben werden: Die Datei oder ihr Ordner ist schreibgeschützt. Er wird gezeigt, wie er ist, und die Spiele dieses Laufs werden nicht aufbewahrt.</translation>
    </message>
    <message numerus="yes">
        <source>%n games that could still be read have been carried over into it.</source>
        <translation>
            <numerusform>%n Spiel, das noch gelesen werden konnte, wurde in ihn übernommen.</numerusform>
            <numerusform>%n Spiele, die noch gelesen werden konnten, wurden in ihn übernommen.</numerusform>
        </translation>
    </message>
    <message>
        <source>The game history &quot;%1&quot; is damaged: %2

It cannot be repaired where it is, as it cannot be written.</source>
        <translation>Der Spielverlauf „%1“ ist beschädigt: %2

Er kann an seinem Ort nicht repariert werden, da er nicht beschrieben werden kann.</translation>
    </message>
    <message>
        <source>That is the game history itself.</source>
        <translation>Das ist der Spielverlauf selbst.</translation>
    </message>
    <message>
        <source>The game history cannot be written.</source>
        <translation>Der Spielverlauf kann nicht beschrieben werden.</translation>
    </message>
    <message>
        <source>It was written by a newer version of Brackenholt.</source>
        <translation>Er wurde von einer neueren Version von Brackenholt geschrieben.</translation>
    </message>
    <message>
        <source>It is not a Brackenholt game history of a version this one reads.</source>
        <translation>Es ist kein Brackenholt-Spielverlauf einer Version, die diese lesen kann.</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>No guessing</source>
        <translation>Ohne Raten</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>Klassisch</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>All types</source>
        <translation>Alle Typen</translation>
    </message>
    <message>
        <source>Both modes</source>
        <translation>Beide Modi</translation>
    </message>
    <message>
        <source>Every outcome</source>
        <translation>Jeder Ausgang</translation>
    </message>
    <message>
        <source>Won</source>
        <translation>Gewonnen</translation>
    </message>
    <message>
        <source>Lost</source>
        <translation>Verloren</translation>
    </message>
    <message>
        <source>Unfinished</source>
        <translation>Nicht beendet</translation>
    </message>
    <message>
        <source>&amp;Type:</source>
        <translation>&amp;Typ:</translation>
    </message>
    <message>
        <source>&amp;Mode:</source>
        <translation>&amp;Modus:</translation>
    </message>
    <message>
        <source>&amp;Outcome:</source>
        <translation>&amp;Ausgang:</translation>
    </message>
    <message>
        <source>Games</source>
        <translation>Spiele</translation>
    </message>
    <message>
        <source>&amp;Games</source>
        <translation>&amp;Spiele</translation>
    </message>
    <message>
        <source>&amp;Replay</source>
        <translation>&amp;Wiedergabe</translation>
    </message>
    <message>
        <source>Play this &amp;board again</source>
        <translation>Dieses Spielfeld &amp;nochmal spielen</translation>
    </message>
    <message>
        <source>&amp;Export ...</source>
        <translation>&amp;Exportieren ...</translation>
    </message>
    <message>
        <source>&amp;Import ...</source>
        <translation>&amp;Importieren ...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message numerus="yes">
        <source>%n games</source>
        <translation>
            <numerusform>%n Spiel</numerusform>
            <numerusform>%n Spiele</numerusform>
        </translation>
    </message>
    <message>
        <source>Every game</source>
        <translation>Jedes Spiel</translation>
    </message>
    <message>
        <source>Counted in bests</source>
        <translation>Für Bestwerte gewertet</translation>
    </message>
    <message>
        <source>Not counted</source>
        <translation>Nicht gewertet</translation>
    </message>
    <message>
        <source>Recor&amp;ds:</source>
        <translation>&amp;Gewertet:</translation>
    </message>
    <message>
        <source>&amp;From:</source>
        <translation>&amp;Von:</translation>
    </message>
    <message>
        <source>&amp;Until:</source>
        <translation>&amp;Bis:</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Statistics of each game type and mode</source>
        <translation>Statistik jedes Spieltyps und Modus</translation>
    </message>
    <message>
        <source>&amp;Statistics</source>
        <translation>Statisti&amp;k</translation>
    </message>
    <message>
        <source>Ch&amp;arts</source>
        <translation>&amp;Diagramme</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>Ve&amp;rlauf</translation>
    </message>
    <message>
        <source>Export as &amp;CSV ...</source>
        <translation>Als &amp;CSV exportieren ...</translation>
    </message>
    <message>
        <source>&amp;Delete ...</source>
        <translation>&amp;Löschen ...</translation>
    </message>
    <message>
        <source>Brackenholt history %1.csv</source>
        <translation>Brackenholt-Spielverlauf %1.csv</translation>
    </message>
    <message>
        <source>Export as CSV</source>
        <translation>Als CSV exportieren</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>The history could not be read: %1</source>
        <translation>Der Spielverlauf konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>The games could not be read.</source>
        <translation>Die Spiele konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Delete the game of %1 from the history? It cannot be brought back.</source>
        <translation>Das Spiel vom %1 aus dem Spielverlauf löschen? Es kann nicht wiederhergestellt werden.</translation>
    </message>
    <message numerus="yes">
        <source>Delete these %n games from the history? They cannot be brought back.</source>
        <translation>
            <numerusform>Dieses %n Spiel aus dem Spielverlauf löschen? Es kann nicht wiederhergestellt werden.</numerusform>
            <numerusform>Diese %n Spiele aus dem Spielverlauf löschen? Sie können nicht wiederhergestellt werden.</numerusform>
        </translation>
    </message>
    <message>
        <source>The games could not be deleted: %1</source>
        <translation>Die Spiele konnten nicht gelöscht werden: %1</translation>
    </message>
    <message>
        <source>The games could not be exported to %1: %2</source>
        <translation>Die Spiele konnten nicht nach %1 exportiert werden: %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>Gespeichert unter %1</translation>
    </message>
</context>
<context>
    <name>ProgramObjects</name>
    <message>
        <source>Brackenholt plays on, but your settings and statistics will not be saved until the file is repaired or removed.</source>
        <translation>Brackenholt läuft weiter, aber Ihre Einstellungen und Statistiken werden erst wieder gespeichert, wenn die Datei repariert oder entfernt ist.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>QtDialogs</name>
    <message>
        <source>Files in %1</source>
        <translation>Dateien in %1</translation>
    </message>
    <message>
        <source>%1, in the folder %2</source>
        <translation>%1, im Ordner %2</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Folder %1</source>
        <translation>Ordner %1</translation>
    </message>
</context>
<context>
    <name>Registry</name>
    <message>
        <source>&quot;%1&quot; is a folder, not a file.</source>
        <translation>„%1“ ist ein Ordner, keine Datei.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a plain file.</source>
        <translation>„%1“ ist keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be read.</source>
        <translation>Die Datei „%1“ kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is too large for a best-time list.</source>
        <translation>Die Datei „%1“ ist zu groß für eine Bestzeitenliste.</translation>
    </message>
</context>
<context>
    <name>ReplayBar</name>
    <message>
        <source>Replay</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Schritt</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>Leave</source>
        <translation>Verlassen</translation>
    </message>
    <message>
        <source>Back to a new game</source>
        <translation>Zurück zu einem neuen Spiel</translation>
    </message>
    <message>
        <source>Replay ended</source>
        <translation>Wiedergabe beendet</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Angehalten</translation>
    </message>
    <message>
        <source>Speed %1</source>
        <translation>Tempo %1</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Playing</source>
        <translation>Wiedergabe läuft</translation>
    </message>
</context>
<context>
    <name>ReplayFile</name>
    <message>
        <source>The file is not a Brackenholt replay.</source>
        <translation>Die Datei ist keine Brackenholt-Wiederholung.</translation>
    </message>
    <message>
        <source>The replay is damaged or incomplete.</source>
        <translation>Die Wiederholung ist beschädigt oder unvollständig.</translation>
    </message>
    <message>
        <source>The replay was written by a newer version of Brackenholt.</source>
        <translation>Die Wiederholung wurde von einer neueren Version von Brackenholt geschrieben.</translation>
    </message>
    <message>
        <source>This game cannot be written as a replay.</source>
        <translation>Dieses Spiel kann nicht als Wiederholung geschrieben werden.</translation>
    </message>
</context>
<context>
    <name>ReplayNarrator</name>
    <message numerus="yes">
        <source>%n cells opened</source>
        <translation>
            <numerusform>%n Kästchen geöffnet</numerusform>
            <numerusform>%n Kästchen geöffnet</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 mines left</source>
        <translation>
            <numerusform>%1 Mine übrig</numerusform>
            <numerusform>%1 Minen übrig</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SavedGame</name>
    <message>
        <source>The file is too short to be a saved game.</source>
        <translation>Die Datei ist zu kurz für ein gespeichertes Spiel.</translation>
    </message>
    <message>
        <source>The board in the file has a size no game can have.</source>
        <translation>Das Spielfeld in der Datei hat eine Größe, die kein Spiel haben kann.</translation>
    </message>
    <message>
        <source>The file holds more mines than the board has room for.</source>
        <translation>Die Datei enthält mehr Minen, als auf das Spielfeld passen.</translation>
    </message>
    <message>
        <source>The file names a game type that does not exist.</source>
        <translation>Die Datei nennt einen Spieltyp, den es nicht gibt.</translation>
    </message>
    <message>
        <source>The file holds a negative playing time.</source>
        <translation>Die Datei enthält eine negative Spielzeit.</translation>
    </message>
    <message>
        <source>The file ends before the last cell of its board.</source>
        <translation>Die Datei endet vor dem letzten Feld ihres Spielfelds.</translation>
    </message>
    <message>
        <source>It is not a file.</source>
        <translation>Das ist keine Datei.</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>Die Datei existiert nicht.</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>The folder &quot;%1&quot; cannot be made.</source>
        <translation>Der Ordner „%1“ kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be read.</source>
        <translation>Die Datei „%1“ kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a settings file.</source>
        <translation>Die Datei „%1“ ist keine Einstellungsdatei.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is larger than %2 bytes: too large for a settings file.</source>
        <translation>Die Datei „%1“ ist größer als %2 Bytes: zu groß für eine Einstellungsdatei.</translation>
    </message>
    <message>
        <source>The settings could not be read back in the folder &quot;%1&quot;.</source>
        <translation>Die Einstellungen konnten im Ordner „%1“ nicht zurückgelesen werden.</translation>
    </message>
    <message>
        <source>The settings could not be written in the folder &quot;%1&quot;.</source>
        <translation>Die Einstellungen konnten im Ordner „%1“ nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The settings could not be laid out in the file&apos;s format.</source>
        <translation>Die Einstellungen konnten nicht im Format der Datei angeordnet werden.</translation>
    </message>
    <message>
        <source>The settings could not be written whole in the folder &quot;%1&quot;.</source>
        <translation>Die Einstellungen konnten im Ordner „%1“ nicht vollständig geschrieben werden.</translation>
    </message>
</context>
<context>
    <name>StatisticsModel</name>
    <message>
        <source>No guessing</source>
        <translation>Ohne Raten</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>Klassisch</translation>
    </message>
    <message>
        <source>Won games out of every game, unfinished ones included</source>
        <translation>Gewonnene Spiele von allen Spielen, unbeendete eingeschlossen</translation>
    </message>
    <message>
        <source>Of every won game</source>
        <translation>Aller gewonnenen Spiele</translation>
    </message>
    <message>
        <source>Only games played from their start on a board not known before: no hint, no odds, no board played again, imported or opened from a file</source>
        <translation>Nur Spiele, die von Anfang an auf einem vorher unbekannten Spielfeld gespielt wurden: kein Hinweis, keine Wahrscheinlichkeiten, kein nochmal gespieltes, importiertes oder aus einer Datei geöffnetes Spielfeld</translation>
    </message>
    <message>
        <source>Games won in a row, in the order played; a game left unfinished does not end a run</source>
        <translation>Spiele in Folge gewonnen, in der gespielten Reihenfolge; ein unbeendetes Spiel beendet keine Serie</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modus</translation>
    </message>
    <message>
        <source>Games</source>
        <translation>Spiele</translation>
    </message>
    <message>
        <source>Won</source>
        <translation>Gewonnen</translation>
    </message>
    <message>
        <source>Win rate (%)</source>
        <translation>Gewinnquote (%)</translation>
    </message>
    <message>
        <source>Mean time (s)</source>
        <translation>Mittlere Zeit (s)</translation>
    </message>
    <message>
        <source>Median time (s)</source>
        <translation>Median der Zeit (s)</translation>
    </message>
    <message>
        <source>Best time (s)</source>
        <translation>Bestzeit (s)</translation>
    </message>
    <message>
        <source>Mean 3BV/s</source>
        <translation>Mittlere 3BV/s</translation>
    </message>
    <message>
        <source>Best 3BV/s</source>
        <translation>Beste 3BV/s</translation>
    </message>
    <message>
        <source>Best streak</source>
        <translation>Längste Serie</translation>
    </message>
    <message>
        <source>Current streak</source>
        <translation>Aktuelle Serie</translation>
    </message>
</context>
<context>
    <name>StorageNotice</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Your best times, statistics or settings could not be saved to &quot;%1&quot;.</source>
        <translation>Ihre Bestzeiten, Statistiken oder Einstellungen konnten nicht in „%1“ gespeichert werden.</translation>
    </message>
    <message>
        <source>Brackenholt plays on and saves them again at the next chance and when it ends.</source>
        <translation>Brackenholt läuft weiter und speichert sie bei der nächsten Gelegenheit und beim Beenden erneut.</translation>
    </message>
    <message>
        <source>Brackenholt is ending without them.</source>
        <translation>Brackenholt wird ohne sie beendet.</translation>
    </message>
</context>
<context>
    <name>StoreLock</name>
    <message>
        <source>Another copy of Brackenholt holds the lock &quot;%1&quot;.</source>
        <translation>Eine andere Kopie von Brackenholt hält die Sperre „%1“.</translation>
    </message>
    <message>
        <source>The lock &quot;%1&quot; cannot be made.</source>
        <translation>Die Sperre „%1“ kann nicht angelegt werden.</translation>
    </message>
</context>
<context>
    <name>clsBoard</name>
    <message>
        <source>Too many mines</source>
        <translation>Zu viele Minen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>The game could not be saved to &quot;%1&quot;.</source>
        <translation>Das Spiel konnte nicht in „%1“ gespeichert werden.</translation>
    </message>
    <message>
        <source>The game could not be opened from &quot;%1&quot;.</source>
        <translation>Das Spiel konnte nicht aus „%1“ geöffnet werden.</translation>
    </message>
</context>
<context>
    <name>clsGame</name>
    <message>
        <source>Congratulations! You&apos;ve got a highscore! <byte value="xd"/>
Please state your name.</source>
        <translation>Herzlichen Glückwunsch! Das ist eine neue Bestzeit! <byte value="xd"/>
Bitte geben Sie Ihren Namen ein.</translation>
    </message>
    <message>
        <source>Congratulations! %1 seconds would be a best time, but it cannot be kept: the best-time list cannot be read.

%2

The list&apos;s files are left as they are.</source>
        <translation>Glückwunsch! %1 Sekunden wären eine Bestzeit, aber sie kann nicht behalten werden: Die Bestzeitenliste kann nicht gelesen werden.

%2

Die Dateien der Liste bleiben, wie sie sind.</translation>
    </message>
    <message>
        <source>Best times</source>
        <translation>Bestzeiten</translation>
    </message>
</context>
<context>
    <name>clsOpenSave</name>
    <message>
        <source>The game could not be opened from &quot;%1&quot;.</source>
        <translation>Das Spiel konnte nicht aus „%1“ geöffnet werden.</translation>
    </message>
    <message>
        <source>The game could not be saved to &quot;%1&quot;.</source>
        <translation>Das Spiel konnte nicht in „%1“ gespeichert werden.</translation>
    </message>
    <message>
        <source>The path is %1 characters long; it may have at most %2.</source>
        <translation>Der Pfad ist %1 Zeichen lang; er darf höchstens %2 haben.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>clsSettings</name>
    <message>
        <source>Statistics :</source>
        <translation>Statistik:</translation>
    </message>
    <message>
        <source>Games won :</source>
        <translation>Gewonnene Spiele:</translation>
    </message>
    <message>
        <source>Games lost :</source>
        <translation>Verlorene Spiele:</translation>
    </message>
    <message>
        <source>Games unfinished :</source>
        <translation>Nicht beendete Spiele:</translation>
    </message>
    <message>
        <source>Games played:</source>
        <translation>Gespielte Spiele:</translation>
    </message>
    <message>
        <source>Win/Played:</source>
        <translation>Gewonnen/Gespielt:</translation>
    </message>
    <message>
        <source>Avarage time:</source>
        <extracomment>The average playing time of a game (the English text keeps its old spelling).</extracomment>
        <translation>Durchschnittszeit:</translation>
    </message>
    <message>
        <source>Total time:</source>
        <translation>Gesamtzeit:</translation>
    </message>
</context>
<context>
    <name>frmCustom</name>
    <message>
        <source>Custom Field</source>
        <translation>Benutzerdefiniertes Spielfeld</translation>
    </message>
    <message>
        <source>&amp;Width:</source>
        <translation>&amp;Breite:</translation>
    </message>
    <message>
        <source>&amp;Height:</source>
        <translation>&amp;Höhe:</translation>
    </message>
    <message>
        <source>&amp;Mines:</source>
        <translation>&amp;Minen:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>frmHighscore</name>
    <message>
        <source>Best Players</source>
        <translation>Bestenliste</translation>
    </message>
    <message>
        <source>Beginner</source>
        <translation>Anfänger</translation>
    </message>
    <message>
        <source>Intermediate</source>
        <translation>Fortgeschrittene</translation>
    </message>
    <message>
        <source>Expert</source>
        <translation>Experten</translation>
    </message>
    <message>
        <source>&amp;Reset scores</source>
        <translation>&amp;Zurücksetzen</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>second(s)</source>
        <extracomment>The unit after a best time, as in &quot;007 second(s)&quot;.</extracomment>
        <translation>Sekunde(n)</translation>
    </message>
    <message>
        <source>Best Players: No guessing</source>
        <translation>Bestenliste: Ohne Raten</translation>
    </message>
    <message>
        <source>Best times cleared</source>
        <translation>Bestzeiten gelöscht</translation>
    </message>
    <message>
        <source>%1. empty</source>
        <translation>%1. leer</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>Brackenholt game (*.bhg)</source>
        <translation>Brackenholt-Spiel (*.bhg)</translation>
    </message>
    <message>
        <source>&amp;Game</source>
        <translation>&amp;Spiel</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Beginner</source>
        <translation>Anfänger</translation>
    </message>
    <message>
        <source>Intermediate</source>
        <translation>Fortgeschrittene</translation>
    </message>
    <message>
        <source>Expert</source>
        <translation>Experten</translation>
    </message>
    <message>
        <source>Custom ...</source>
        <translation>Benutzerdefiniert ...</translation>
    </message>
    <message>
        <source>Best times</source>
        <translation>Bestzeiten</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>Cell size</source>
        <translation>Kästchengröße</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Groß</translation>
    </message>
    <message>
        <source>Extra large</source>
        <translation>Sehr groß</translation>
    </message>
    <message>
        <source>Clock font</source>
        <translation>Uhrziffern</translation>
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
        <source>Sound</source>
        <translation>Ton</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Open game ...</source>
        <translation>Spiel öffnen ...</translation>
    </message>
    <message>
        <source>Save game</source>
        <translation>Spiel speichern</translation>
    </message>
    <message>
        <source>This game was made by the Brackenholt developers (see the README for how to reach us)</source>
        <translation>Dieses Spiel haben die Brackenholt-Entwickler gemacht (wie Sie uns erreichen, steht in der README)</translation>
    </message>
    <message>
        <source>Mines left</source>
        <translation>Verbleibende Minen</translation>
    </message>
    <message>
        <source>New game</source>
        <translation>Neues Spiel</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>Spielfeld</translation>
    </message>
    <message>
        <source>Game running</source>
        <translation>Spiel läuft</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Game lost</source>
        <translation>Spiel verloren</translation>
    </message>
    <message>
        <source>Game won</source>
        <translation>Spiel gewonnen</translation>
    </message>
    <message>
        <source>No guessing</source>
        <translation>Ohne Raten</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>Tipp</translation>
    </message>
    <message numerus="yes">
        <source>Game won in %n seconds</source>
        <translation>
            <numerusform>Spiel gewonnen in %n Sekunde</numerusform>
            <numerusform>Spiel gewonnen in %n Sekunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n seconds</source>
        <translation>
            <numerusform>%n Sekunde</numerusform>
            <numerusform>%n Sekunden</numerusform>
        </translation>
    </message>
    <message>
        <source>Sound on</source>
        <translation>Ton an</translation>
    </message>
    <message>
        <source>Sound off</source>
        <translation>Ton aus</translation>
    </message>
    <message>
        <source>No guessing on — from the next game</source>
        <translation>Ohne Raten an — ab dem nächsten Spiel</translation>
    </message>
    <message>
        <source>No guessing off — from the next game</source>
        <translation>Ohne Raten aus — ab dem nächsten Spiel</translation>
    </message>
    <message>
        <source>No game running</source>
        <translation>Kein Spiel läuft</translation>
    </message>
    <message numerus="yes">
        <source>%1 mines left</source>
        <translation>
            <numerusform>%1 Mine übrig</numerusform>
            <numerusform>%1 Minen übrig</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>New game: %1 × %2 cells, %n mines, no guessing. C reads the counters.</source>
        <translation>
            <numerusform>Neues Spiel: %1 × %2 Kästchen, %n Mine, ohne Raten. C liest die Zähler vor.</numerusform>
            <numerusform>Neues Spiel: %1 × %2 Kästchen, %n Minen, ohne Raten. C liest die Zähler vor.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>New game: %1 × %2 cells, %n mines. C reads the counters.</source>
        <translation>
            <numerusform>Neues Spiel: %1 × %2 Kästchen, %n Mine. C liest die Zähler vor.</numerusform>
            <numerusform>Neues Spiel: %1 × %2 Kästchen, %n Minen. C liest die Zähler vor.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Game opened: %1 × %2 cells, %3 mines left</source>
        <translation>
            <numerusform>Spiel geöffnet: %1 × %2 Kästchen, %3 Mine übrig</numerusform>
            <numerusform>Spiel geöffnet: %1 × %2 Kästchen, %3 Minen übrig</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 mines on %2 × %3 cells (%4 % of the cells)</source>
        <translation>%1 Minen auf %2 × %3 Feldern (%4 % der Felder)</translation>
    </message>
    <message>
        <source>No board that logic alone can clear was found in the time given for %1. Another try may find one.</source>
        <translation>In der verfügbaren Zeit wurde für %1 kein Spielfeld gefunden, das sich allein durch Logik lösen lässt. Ein weiterer Versuch kann eines finden.</translation>
    </message>
    <message>
        <source>No board without guessing can hold %1: the first cell and the cells around it must stay free of mines.</source>
        <translation>Kein Spielfeld ohne Raten kann %1 aufnehmen: Das erste Feld und die Felder um es herum müssen frei von Minen bleiben.</translation>
    </message>
    <message>
        <source>Not even the first cell can be kept free of mines.</source>
        <translation>Nicht einmal das erste Feld kann frei von Minen bleiben.</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Play a board that may need a guess</source>
        <translation>Ein Spielfeld spielen, das Raten erfordern kann</translation>
    </message>
    <message>
        <source>Choose other values</source>
        <translation>Andere Werte wählen</translation>
    </message>
    <message>
        <source>Game summary</source>
        <translation>Spielübersicht</translation>
    </message>
    <message>
        <source>Game summary on</source>
        <translation>Spielübersicht an</translation>
    </message>
    <message>
        <source>Game summary off</source>
        <translation>Spielübersicht aus</translation>
    </message>
    <message>
        <source>History ...</source>
        <translation>Verlauf ...</translation>
    </message>
    <message>
        <source>No history of games can be shown: its file could not be opened.</source>
        <translation>Es kann kein Spielverlauf gezeigt werden: Seine Datei konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>This game&apos;s board cannot be played again: its mines were never laid, or its record cannot be read.</source>
        <translation>Das Spielfeld dieses Spiels kann nicht noch einmal gespielt werden: Seine Minen wurden nie gelegt, oder sein Eintrag kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>This game cannot be replayed: its board is not one this game can make.</source>
        <translation>Dieses Spiel kann nicht wiedergegeben werden: Ein solches Spielfeld kann das Spiel nicht anlegen.</translation>
    </message>
    <message>
        <source>Replay</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>This game cannot be replayed: its record cannot be read.</source>
        <translation>Dieses Spiel kann nicht wiedergegeben werden: Seine Aufzeichnung kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>This game cannot be exported: its record cannot be read.</source>
        <translation>Dieses Spiel kann nicht exportiert werden: Seine Aufzeichnung kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Export game</source>
        <translation>Spiel exportieren</translation>
    </message>
    <message>
        <source>Brackenholt replay</source>
        <translation>Brackenholt-Wiedergabe</translation>
    </message>
    <message>
        <source>Brackenholt game %1.bhr</source>
        <translation>Brackenholt-Spiel %1.bhr</translation>
    </message>
    <message>
        <source>The game could not be exported to &quot;%1&quot;.</source>
        <translation>Das Spiel konnte nicht nach „%1“ exportiert werden.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Import game</source>
        <translation>Spiel importieren</translation>
    </message>
    <message>
        <source>The replay could not be opened from &quot;%1&quot;.</source>
        <translation>Die Wiedergabe konnte nicht aus „%1“ geöffnet werden.</translation>
    </message>
    <message>
        <source>&amp;Back up ...</source>
        <translation>&amp;Sichern ...</translation>
    </message>
    <message>
        <source>&amp;Restore ...</source>
        <translation>&amp;Wiederherstellen ...</translation>
    </message>
    <message>
        <source>Back up history</source>
        <translation>Spielverlauf sichern</translation>
    </message>
    <message>
        <source>Brackenholt history</source>
        <translation>Brackenholt-Spielverlauf</translation>
    </message>
    <message>
        <source>Brackenholt history %1.sqlite</source>
        <translation>Brackenholt-Spielverlauf %1.sqlite</translation>
    </message>
    <message>
        <source>The history could not be backed up to &quot;%1&quot;.</source>
        <translation>Der Spielverlauf konnte nicht nach „%1“ gesichert werden.</translation>
    </message>
    <message>
        <source>Restore history</source>
        <translation>Spielverlauf wiederherstellen</translation>
    </message>
    <message>
        <source>Every game of your history will be replaced by the games of &quot;%1&quot;. Restore the history from it?</source>
        <translation>Jedes Spiel Ihres Spielverlaufs wird durch die Spiele aus „%1“ ersetzt. Den Spielverlauf daraus wiederherstellen?</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The history could not be restored from &quot;%1&quot;.</source>
        <translation>Der Spielverlauf konnte nicht aus „%1“ wiederhergestellt werden.</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>Gespeichert unter %1</translation>
    </message>
    <message>
        <source>outside the board</source>
        <translation>außerhalb des Spielfelds</translation>
    </message>
</context>
</TS>
