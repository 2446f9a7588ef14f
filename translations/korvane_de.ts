<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CommandTable</name>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>Create a new document</source>
        <translation>Ein neues Dokument anlegen</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Open an existing document</source>
        <translation>Ein vorhandenes Dokument öffnen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Open &amp;Folder...</source>
        <translation>&amp;Ordner öffnen...</translation>
    </message>
    <message>
        <source>Show every design of a folder side by side in the collection</source>
        <translation>Alle Streckenentwürfe eines Ordners nebeneinander in der Sammlung zeigen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save the active document</source>
        <translation>Das aktive Dokument speichern</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>Save the active document with a new name</source>
        <translation>Das aktive Dokument unter einem neuen Namen speichern</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>&amp;Export ....</source>
        <translation>&amp;Exportieren...</translation>
    </message>
    <message>
        <source>Writes the current track segment list to a plain text file</source>
        <translation>Schreibt die aktuelle Liste der Streckensegmente in eine reine Textdatei</translation>
    </message>
    <message>
        <source>Export &amp;Table...</source>
        <translation>&amp;Tabelle exportieren...</translation>
    </message>
    <message>
        <source>Writes the collection&apos;s table to a CSV file</source>
        <translation>Schreibt die Tabelle der Sammlung in eine CSV-Datei</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <source>Print the active document</source>
        <translation>Das aktive Dokument drucken</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Print Pre&amp;view</source>
        <translation>Seiten&amp;ansicht</translation>
    </message>
    <message>
        <source>Display full pages</source>
        <translation>Ganze Seiten anzeigen</translation>
    </message>
    <message>
        <source>Print Preview</source>
        <translation>Seitenansicht</translation>
    </message>
    <message>
        <source>P&amp;rint Setup...</source>
        <translation>Druckeinrichtun&amp;g...</translation>
    </message>
    <message>
        <source>Change the printer and printing options</source>
        <translation>Drucker und Druckoptionen ändern</translation>
    </message>
    <message>
        <source>Print Setup</source>
        <translation>Druckeinrichtung</translation>
    </message>
    <message>
        <source>Recent File</source>
        <translation>Zuletzt geöffnete Datei</translation>
    </message>
    <message>
        <source>Open this document</source>
        <translation>Dieses Dokument öffnen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Quit the application; prompts to save documents</source>
        <translation>Die Anwendung beenden; fragt, ob Dokumente gespeichert werden sollen</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Set starting &amp;elevation....</source>
        <translation>&amp;Anfangshöhe festlegen...</translation>
    </message>
    <message>
        <source>Set the elevation for the first track segment</source>
        <translation>Die Höhe des ersten Streckensegments festlegen</translation>
    </message>
    <message>
        <source>Set Elevation</source>
        <translation>Höhe festlegen</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>&amp;Symbolleiste</translation>
    </message>
    <message>
        <source>Show or hide the toolbar</source>
        <translation>Die Symbolleiste ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Toggle ToolBar</source>
        <translation>Symbolleiste ein/aus</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>Status&amp;leiste</translation>
    </message>
    <message>
        <source>Show or hide the status bar</source>
        <translation>Die Statusleiste ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Toggle StatusBar</source>
        <translation>Statusleiste ein/aus</translation>
    </message>
    <message>
        <source>Elevation &amp;Profile</source>
        <translation>Höhen&amp;profil</translation>
    </message>
    <message>
        <source>Show or hide the elevation profile</source>
        <translation>Das Höhenprofil ein- oder ausblenden</translation>
    </message>
    <message>
        <source>&amp;Collection</source>
        <translation>Sa&amp;mmlung</translation>
    </message>
    <message>
        <source>Show or hide the collection</source>
        <translation>Die Sammlung ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Toggle Collection</source>
        <translation>Sammlung ein/aus</translation>
    </message>
    <message>
        <source>Korvane &amp;Manual</source>
        <translation>Korvane-&amp;Handbuch</translation>
    </message>
    <message>
        <source>Open the manual of the program in the web browser</source>
        <translation>Das Handbuch des Programms im Webbrowser öffnen</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Handbuch</translation>
    </message>
    <message>
        <source>&amp;About Vyx Track Korvane...</source>
        <translation>Ü&amp;ber Vyx Track Korvane...</translation>
    </message>
    <message>
        <source>Display program information, version number and copyright</source>
        <translation>Programminformationen, Versionsnummer und Copyright anzeigen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copy the selection and put it on the Clipboard</source>
        <translation>Die Auswahl kopieren und in die Zwischenablage legen</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>Cut the selection and put it on the Clipboard</source>
        <translation>Die Auswahl ausschneiden und in die Zwischenablage legen</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Insert Clipboard contents</source>
        <translation>Den Inhalt der Zwischenablage einfügen</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Undo the last action</source>
        <translation>Die letzte Aktion rückgängig machen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Next Pane</source>
        <translation>Nächster Bereich</translation>
    </message>
    <message>
        <source>Switch to the next window pane</source>
        <translation>Zum nächsten Fensterbereich wechseln</translation>
    </message>
    <message>
        <source>Previous Pane</source>
        <translation>Vorheriger Bereich</translation>
    </message>
    <message>
        <source>Switch back to the previous window pane</source>
        <translation>Zum vorherigen Fensterbereich zurückwechseln</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Debug Message (non-fatal error)</source>
        <translation>Debug-Meldung (kein schwerer Fehler)</translation>
    </message>
    <message>
        <source>Checksum mismatch: this design may be damaged or altered.</source>
        <translation>Prüfsumme stimmt nicht: Dieser Streckenentwurf ist vielleicht beschädigt oder verändert.</translation>
    </message>
    <message>
        <source>Unexpected file format.</source>
        <translation>Unerwartetes Dateiformat.</translation>
    </message>
    <message>
        <source>Failed to open document.</source>
        <translation>Das Dokument konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Error creating output file</source>
        <translation>Fehler beim Anlegen der Ausgabedatei</translation>
    </message>
    <message>
        <source>Error writing output file</source>
        <translation>Fehler beim Schreiben der Ausgabedatei</translation>
    </message>
    <message>
        <source>The track list could not be shown: there is not enough memory.</source>
        <translation>Die Segmentliste kann nicht angezeigt werden: Der Speicher reicht nicht aus.</translation>
    </message>
    <message>
        <source>Please enter an integer.</source>
        <translation>Bitte geben Sie eine ganze Zahl ein.</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>will not write over a track design</source>
        <translation>ein Streckenentwurf wird nie überschrieben</translation>
    </message>
    <message>
        <source>No track design is open.</source>
        <translation>Es ist kein Streckenentwurf geöffnet.</translation>
    </message>
    <message>
        <source>This design has no segment lines to draw.</source>
        <translation>Dieser Streckenentwurf hat keine Segmentzeilen zum Zeichnen.</translation>
    </message>
    <message>
        <source>Elevation</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Segment</source>
        <translation>Segment</translation>
    </message>
    <message>
        <source>Lines</source>
        <translation>Zeilen</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>Tiefste</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>Höchste</translation>
    </message>
    <message>
        <source>Above start</source>
        <translation>Über dem Start</translation>
    </message>
    <message>
        <source>Below start</source>
        <translation>Unter dem Start</translation>
    </message>
    <message>
        <source>Climb</source>
        <translation>Anstieg</translation>
    </message>
    <message>
        <source>Descent</source>
        <translation>Abstieg</translation>
    </message>
    <message>
        <source>Drops</source>
        <translation>Abfahrten</translation>
    </message>
    <message>
        <source>Largest drop</source>
        <translation>Größte Abfahrt</translation>
    </message>
    <message>
        <source>Ends at start</source>
        <translation>Endet auf Starthöhe</translation>
    </message>
    <message>
        <source>Segments too high</source>
        <translation>Segmente zu hoch</translation>
    </message>
    <message>
        <source>Segments too low</source>
        <translation>Segmente zu tief</translation>
    </message>
    <message>
        <source>Station segments</source>
        <translation>Stationssegmente</translation>
    </message>
    <message>
        <source>Chain lift segments</source>
        <translation>Kettenliftsegmente</translation>
    </message>
    <message>
        <source>Brake segments</source>
        <translation>Bremssegmente</translation>
    </message>
    <message>
        <source>Booster segments</source>
        <translation>Boostersegmente</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>Please enter an integer between %1 and %2.</source>
        <translation>Bitte geben Sie eine ganze Zahl zwischen %1 und %2 ein.</translation>
    </message>
    <message>
        <source>Lowest %1</source>
        <translation>Tiefste %1</translation>
    </message>
    <message>
        <source>Highest %1</source>
        <translation>Höchste %1</translation>
    </message>
    <message>
        <source>%1 segment too high</source>
        <translation>%1 Segment zu hoch</translation>
    </message>
    <message>
        <source>%1 segments too high</source>
        <translation>%1 Segmente zu hoch</translation>
    </message>
    <message>
        <source>%1 segment too low</source>
        <translation>%1 Segment zu tief</translation>
    </message>
    <message>
        <source>%1 segments too low</source>
        <translation>%1 Segmente zu tief</translation>
    </message>
    <message>
        <source>all within %1 to %2</source>
        <translation>alle innerhalb von %1 bis %2</translation>
    </message>
    <message>
        <source>Station (%1)</source>
        <translation>Station (%1)</translation>
    </message>
    <message>
        <source>Chain lift (%1)</source>
        <translation>Kettenlift (%1)</translation>
    </message>
    <message>
        <source>Checksum calculation failed.
Expected = %1
Actual = %2</source>
        <translation>Die Berechnung der Prüfsumme ist fehlgeschlagen.
Erwartet = %1
Tatsächlich = %2</translation>
    </message>
    <message>
        <source>Cannot open %1.
%2.</source>
        <translation>%1 kann nicht geöffnet werden.
%2.</translation>
    </message>
    <message>
        <source>Cannot read %1.
%2.</source>
        <translation>%1 kann nicht gelesen werden.
%2.</translation>
    </message>
    <message>
        <source>what was moved there meanwhile is now %1</source>
        <translation>was inzwischen dorthin verschoben wurde, ist jetzt %1</translation>
    </message>
    <message>
        <source>Error creating output file: Not a regular file</source>
        <translation>Fehler beim Anlegen der Ausgabedatei: Keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>Error creating output file: what was moved there meanwhile is now %1</source>
        <translation>Fehler beim Anlegen der Ausgabedatei: was inzwischen dorthin verschoben wurde, ist jetzt %1</translation>
    </message>
    <message>
        <source>%1: will not write over a track design</source>
        <translation>%1: ein Streckenentwurf wird nie überschrieben</translation>
    </message>
    <message>
        <source>Disk full while accessing %1.</source>
        <translation>Der Datenträger war beim Zugriff auf %1 voll.</translation>
    </message>
    <message>
        <source>empty file</source>
        <translation>leere Datei</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not an integer from %2 to %3</source>
        <translation>»%1« ist keine ganze Zahl von %2 bis %3</translation>
    </message>
    <message>
        <source>Track segments (%1 total):</source>
        <translation>Streckensegmente (%1 insgesamt):</translation>
    </message>
</context>
<context>
    <name>Page</name>
    <message>
        <source>Your track design stays on this computer. This page reads it right here and makes no network request at all: nothing is uploaded, nothing is loaded from elsewhere.</source>
        <translation>Ihr Streckenentwurf bleibt auf diesem Computer. Diese Seite liest ihn genau hier und stellt keinerlei Netzwerkanfrage: Nichts wird hochgeladen, nichts wird von anderswo geladen.</translation>
    </message>
    <message>
        <source>Track design (.td4)</source>
        <translation>Streckenentwurf (.td4)</translation>
    </message>
    <message>
        <source>or a folder</source>
        <translation>oder ein Ordner</translation>
    </message>
    <message>
        <source>or drop files or a folder anywhere on this page</source>
        <translation>oder Dateien oder einen Ordner irgendwo auf dieser Seite ablegen</translation>
    </message>
    <message>
        <source>Starting elevation</source>
        <translation>Anfangshöhe</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Festlegen</translation>
    </message>
    <message>
        <source>1 to 61; arrow keys step</source>
        <translation>1 bis 61; Pfeiltasten ändern schrittweise</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Export text</source>
        <translation>Text exportieren</translation>
    </message>
    <message>
        <source>Export JSON</source>
        <translation>JSON exportieren</translation>
    </message>
    <message>
        <source>Export profile (SVG)</source>
        <translation>Profil exportieren (SVG)</translation>
    </message>
    <message>
        <source>Collection</source>
        <translation>Sammlung</translation>
    </message>
    <message>
        <source>Export table (CSV)</source>
        <translation>Tabelle exportieren (CSV)</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>Datei:</translation>
    </message>
    <message>
        <source>Ride Type:</source>
        <translation>Bahntyp:</translation>
    </message>
    <message>
        <source>Vehicle Type:</source>
        <translation>Fahrzeugtyp:</translation>
    </message>
    <message>
        <source>Operating Mode:</source>
        <translation>Betriebsmodus:</translation>
    </message>
    <message>
        <source>&lt;No file loaded&gt;</source>
        <translation>&lt;Keine Datei geladen&gt;</translation>
    </message>
    <message>
        <source>Track Segments:</source>
        <translation>Streckensegmente:</translation>
    </message>
    <message>
        <source>Figures</source>
        <translation>Kennzahlen</translation>
    </message>
    <message>
        <source>Elevation profile</source>
        <translation>Höhenprofil</translation>
    </message>
    <message>
        <source>Works offline; keyboard: Tab between the controls, arrows and Page Up/Down in the list.</source>
        <translation>Funktioniert offline; Tastatur: Tab zwischen den Bedienelementen, Pfeile und Bild auf/ab in der Liste.</translation>
    </message>
    <message>
        <source>Drop the track design to open it</source>
        <translation>Streckenentwurf zum Öffnen hier ablegen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Ride type</source>
        <translation>Bahntyp</translation>
    </message>
    <message>
        <source>Vehicle type</source>
        <translation>Fahrzeugtyp</translation>
    </message>
    <message>
        <source>Operating mode</source>
        <translation>Betriebsmodus</translation>
    </message>
    <message>
        <source>Segments</source>
        <translation>Segmente</translation>
    </message>
    <message>
        <source>Too high / too low</source>
        <translation>Zu hoch / zu tief</translation>
    </message>
    <message>
        <source>Checksum</source>
        <translation>Prüfsumme</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Profile of %1</source>
        <translation>Profil von %1</translation>
    </message>
    <message>
        <source>Reading %1 of %2 designs</source>
        <translation>Lese %1 von %2 Streckenentwürfen</translation>
    </message>
    <message>
        <source>%1 designs</source>
        <translation>%1 Streckenentwürfe</translation>
    </message>
    <message>
        <source>This browser could not start the page: %1</source>
        <translation>Dieser Browser konnte die Seite nicht starten: %1</translation>
    </message>
    <message>
        <source>Filter by name, ride type, vehicle type or operating mode</source>
        <translation>Nach Name, Bahntyp, Fahrzeugtyp oder Betriebsmodus filtern</translation>
    </message>
    <message>
        <source>Only designs within 1 to 61</source>
        <translation>Nur Streckenentwürfe zwischen 1 und 61</translation>
    </message>
    <message>
        <source>%1 design</source>
        <translation>%1 Streckenentwurf</translation>
    </message>
    <message>
        <source>%1 of %2 designs</source>
        <translation>%1 von %2 Streckenentwürfen</translation>
    </message>
    <message>
        <source>%1 of %2 design</source>
        <translation>%1 von %2 Streckenentwurf</translation>
    </message>
    <message>
        <source>%1 files cannot be read</source>
        <translation>%1 Dateien können nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1 file cannot be read</source>
        <translation>%1 Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>About Vyx Track Korvane</source>
        <translation>Über Vyx Track Korvane</translation>
    </message>
    <message>
        <source>Vyx Track Korvane Version %1</source>
        <translation>Vyx Track Korvane Version %1</translation>
    </message>
    <message>
        <source>Copyright (C) the Vyx Track Korvane developers</source>
        <translation>Copyright (C) die Entwickler von Vyx Track Korvane</translation>
    </message>
    <message>
        <source>Free software under the MIT licence.</source>
        <translation>Freie Software unter der MIT-Lizenz.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Symbolleiste</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Ride Type:</source>
        <translation>Bahntyp:</translation>
    </message>
    <message>
        <source>Vehicle Type:</source>
        <translation>Fahrzeugtyp:</translation>
    </message>
    <message>
        <source>Operating Mode:</source>
        <translation>Betriebsmodus:</translation>
    </message>
    <message>
        <source>Track Segments:</source>
        <translation>Streckensegmente:</translation>
    </message>
    <message>
        <source>&lt;No file loaded&gt;</source>
        <translation>&lt;Keine Datei geladen&gt;</translation>
    </message>
    <message>
        <source>Could not create file export dialog.</source>
        <translation>Der Dialog zum Exportieren konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Export Track List</source>
        <translation>Segmentliste exportieren</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <source>&amp;Launch file after creation</source>
        <translation>Datei nach dem Erstellen ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Set Elevation</source>
        <translation>Höhe festlegen</translation>
    </message>
    <message>
        <source>Set the desired elevation for the first track segment:</source>
        <translation>Gewünschte Höhe für das erste Streckensegment:</translation>
    </message>
    <message>
        <source>Starting elevation</source>
        <translation>Anfangshöhe</translation>
    </message>
    <message>
        <source>One higher</source>
        <translation>Eins höher</translation>
    </message>
    <message>
        <source>One lower</source>
        <translation>Eins tiefer</translation>
    </message>
    <message>
        <source>Elevation Profile</source>
        <translation>Höhenprofil</translation>
    </message>
    <message>
        <source>Save Picture As…</source>
        <translation>Bild speichern unter…</translation>
    </message>
    <message>
        <source>Save Picture As</source>
        <translation>Bild speichern unter</translation>
    </message>
    <message>
        <source>SVG Picture (*.svg)</source>
        <translation>SVG-Bild (*.svg)</translation>
    </message>
    <message>
        <source>PNG Picture (*.png)</source>
        <translation>PNG-Bild (*.png)</translation>
    </message>
    <message>
        <source>Could not save the picture as %1.

%2</source>
        <translation>Das Bild konnte nicht als %1 gespeichert werden.

%2</translation>
    </message>
    <message>
        <source>That is the open design, which is never written.</source>
        <translation>Das ist der geöffnete Streckenentwurf, und der wird nie geschrieben.</translation>
    </message>
    <message>
        <source>Collection</source>
        <translation>Sammlung</translation>
    </message>
    <message>
        <source>Include &amp;subfolders</source>
        <translation>&amp;Unterordner einbeziehen</translation>
    </message>
    <message>
        <source>Filter by name, ride type, vehicle type or operating mode</source>
        <translation>Nach Name, Bahntyp, Fahrzeugtyp oder Betriebsmodus filtern</translation>
    </message>
    <message numerus="yes">
        <source>%v of %m designs</source>
        <translation>
            <numerusform>%v von %m Streckenentwurf</numerusform>
            <numerusform>%v von %m Streckenentwürfen</numerusform>
        </translation>
    </message>
    <message>
        <source>Open a folder to see its designs side by side.</source>
        <translation>Öffnen Sie einen Ordner, um seine Streckenentwürfe nebeneinander zu sehen.</translation>
    </message>
    <message>
        <source>1 design</source>
        <translation>1 Streckenentwurf</translation>
    </message>
    <message numerus="yes">
        <source>%1 designs</source>
        <translation>
            <numerusform>%1 Streckenentwurf</numerusform>
            <numerusform>%1 Streckenentwürfe</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %2 designs</source>
        <translation>
            <numerusform>%1 Streckenentwurf von %2</numerusform>
            <numerusform>%1 Streckenentwürfe von %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Stopped: %1 of %2 designs read.</source>
        <translation>
            <numerusform>Angehalten: %1 Streckenentwurf von %2 gelesen.</numerusform>
            <numerusform>Angehalten: %1 Streckenentwürfe von %2 gelesen.</numerusform>
        </translation>
    </message>
    <message>
        <source>The folder %1 is gone.</source>
        <translation>Der Ordner %1 ist nicht mehr da.</translation>
    </message>
    <message>
        <source>%1 is not a folder that can be read.</source>
        <translation>%1 ist kein lesbarer Ordner.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Ride type</source>
        <translation>Bahntyp</translation>
    </message>
    <message>
        <source>Vehicle type</source>
        <translation>Fahrzeugtyp</translation>
    </message>
    <message>
        <source>Operating mode</source>
        <translation>Betriebsmodus</translation>
    </message>
    <message>
        <source>Segments</source>
        <translation>Segmente</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>Tiefste</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>Höchste</translation>
    </message>
    <message>
        <source>Below start</source>
        <translation>Unter dem Start</translation>
    </message>
    <message>
        <source>Drops</source>
        <translation>Abfahrten</translation>
    </message>
    <message>
        <source>Largest drop</source>
        <translation>Größte Abfahrt</translation>
    </message>
    <message>
        <source>Chain lift</source>
        <translation>Kettenlift</translation>
    </message>
    <message>
        <source>Too high</source>
        <translation>Zu hoch</translation>
    </message>
    <message>
        <source>Too low</source>
        <translation>Zu tief</translation>
    </message>
    <message>
        <source>Checksum</source>
        <translation>Prüfsumme</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>The checksum does not match.</source>
        <translation>Die Prüfsumme stimmt nicht.</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>Export Table</source>
        <translation>Tabelle exportieren</translation>
    </message>
    <message>
        <source>CSV Files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>Could not write the table to %1.

%2</source>
        <translation>Die Tabelle konnte nicht in %1 geschrieben werden.

%2</translation>
    </message>
    <message>
        <source>That is a track design, which is never written.</source>
        <translation>Das ist ein Streckenentwurf, und der wird nie geschrieben.</translation>
    </message>
    <message>
        <source>A drop is a longest run of segments that each end lower than they start. Largest drop: the most elevation lost in one drop.</source>
        <translation>Eine Abfahrt ist eine längste Folge von Segmenten, die jeweils tiefer enden, als sie beginnen. Größte Abfahrt: der größte Höhenverlust in einer Abfahrt.</translation>
    </message>
    <message>
        <source>How far the track goes below its first segment: the starting elevation less the lowest. More than 0 needs a trench, or raised ground under the station.</source>
        <translation>Wie weit die Strecke unter ihr erstes Segment hinabführt: die Anfangshöhe minus die tiefste Höhe. Mehr als 0 braucht einen Graben oder erhöhten Boden unter der Station.</translation>
    </message>
    <message>
        <source>How far the track climbs above its first segment: the highest less the starting elevation.</source>
        <translation>Wie weit die Strecke über ihr erstes Segment hinaufführt: die höchste Höhe minus die Anfangshöhe.</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>Shows the track segments of a .td4 track design file.</source>
        <translation>Zeigt die Streckensegmente einer .td4-Streckenentwurfsdatei.</translation>
    </message>
    <message>
        <source>The track design file to open, or a folder to show in the collection.</source>
        <translation>Die zu öffnende Streckenentwurfsdatei, oder ein Ordner, den die Sammlung zeigt.</translation>
    </message>
    <message>
        <source>Open the file without a window to print it (this program has no printing, and says so).</source>
        <translation>Die Datei ohne Fenster zum Drucken öffnen (dieses Programm kann nicht drucken und sagt das).</translation>
    </message>
    <message>
        <source>Like -p, with the printer, driver and port after the file.</source>
        <translation>Wie -p, mit Drucker, Treiber und Anschluss nach der Datei.</translation>
    </message>
    <message>
        <source>Started by the shell to take open requests: end at once.</source>
        <translation>Von der Shell gestartet, um Öffnen-Anfragen anzunehmen: sofort beenden.</translation>
    </message>
    <message>
        <source>Remove the registration of the .td4 type and end.</source>
        <translation>Die Registrierung des Typs .td4 entfernen und beenden.</translation>
    </message>
    <message>
        <source>Open a window of its own rather than hand the file to the korvane already running.</source>
        <translation>Ein eigenes Fenster öffnen, statt die Datei an das bereits laufende korvane zu übergeben.</translation>
    </message>
    <message>
        <source>Printing needs the file to print.</source>
        <translation>Zum Drucken wird die zu druckende Datei gebraucht.</translation>
    </message>
    <message>
        <source>%1: %2
Try &apos;%1 --help&apos; for more information.
</source>
        <translation>%1: %2
»%1 --help« gibt weitere Informationen.
</translation>
    </message>
    <message>
        <source>%1: %2: nothing was printed: this program has no printing.
</source>
        <translation>%1: %2: nichts wurde gedruckt: Dieses Programm kann nicht drucken.
</translation>
    </message>
    <message>
        <source>%1: %2: nothing was sent to %3: this program has no printing.
</source>
        <translation>%1: %2: nichts wurde an %3 gesendet: Dieses Programm kann nicht drucken.
</translation>
    </message>
    <message>
        <source>%1: %2; this window takes no files from later starts.
</source>
        <translation>%1: %2; dieses Fenster nimmt keine Dateien späterer Starts an.
</translation>
    </message>
    <message>
        <source>%1: %2; later starts open windows of their own.
</source>
        <translation>%1: %2; spätere Starts öffnen eigene Fenster.
</translation>
    </message>
    <message>
        <source>Qt options:
  -platform NAME            The window system to use: xcb, wayland or offscreen.
  -platformpluginpath PATH  A folder of further window system plugins.
  -platformtheme NAME       The desktop theme to follow.
  -plugin NAME              An input plugin to load.
  -display DISPLAY          The X display to show the window on.
  -geometry GEOMETRY        The window&apos;s first size and place (WxH+X+Y).
  -qwindowgeometry GEOMETRY The same on any window system.
  -qwindowicon FILE         The window&apos;s icon.
  -qwindowtitle TITLE       The first window&apos;s title.
  -session NAME             The desktop session to restore.
  -style NAME               The widget style (Fusion, Windows).
  -stylesheet FILE          A style sheet for the widgets.
  -reverse                  Lay the window out right to left.
  -widgetcount              Say at the end how many widgets were left.
  -nograb, -dograb          Whether menus may grab the mouse and keyboard.
  -sync                     Talk to the X server synchronously, for debugging.
</source>
        <translation>Qt-Optionen:
  -platform NAME            Das zu verwendende Fenstersystem: xcb, wayland oder offscreen.
  -platformpluginpath PFAD  Ein Ordner mit weiteren Fenstersystem-Plugins.
  -platformtheme NAME       Das Desktop-Design, dem gefolgt wird.
  -plugin NAME              Ein zu ladendes Eingabe-Plugin.
  -display ANZEIGE          Die X-Anzeige, auf der das Fenster erscheint.
  -geometry GEOMETRIE       Erste Größe und Lage des Fensters (BxH+X+Y).
  -qwindowgeometry GEOMETRIE Dasselbe auf jedem Fenstersystem.
  -qwindowicon DATEI        Das Symbol des Fensters.
  -qwindowtitle TITEL       Der Titel des ersten Fensters.
  -session NAME             Die wiederherzustellende Desktop-Sitzung.
  -style NAME               Der Stil der Bedienelemente (Fusion, Windows).
  -stylesheet DATEI         Ein Stylesheet für die Bedienelemente.
  -reverse                  Das Fenster von rechts nach links anordnen.
  -widgetcount              Am Ende sagen, wie viele Bedienelemente übrig waren.
  -nograb, -dograb          Ob Menüs Maus und Tastatur an sich ziehen dürfen.
  -sync                     Synchron mit dem X-Server sprechen, zur Fehlersuche.
</translation>
    </message>
    <message>
        <source>%1: cannot open a display to show the window on (DISPLAY and WAYLAND_DISPLAY name none that answers); korvane-list FILE lists a design on the terminal.
</source>
        <translation>%1: Es lässt sich keine Anzeige für das Fenster öffnen (DISPLAY und WAYLAND_DISPLAY nennen keine, die antwortet); korvane-list DATEI listet einen Streckenentwurf im Terminal auf.
</translation>
    </message>
    <message>
        <source>The track list was written to %1, but it could not be shown: %2.</source>
        <translation>Die Segmentliste wurde in %1 geschrieben, konnte aber nicht angezeigt werden: %2.</translation>
    </message>
    <message>
        <source>no program on this system is set to open it</source>
        <translation>auf diesem System ist kein Programm zum Öffnen eingerichtet</translation>
    </message>
    <message>
        <source>the desktop&apos;s opener (xdg-open) ended with status %1</source>
        <translation>das Öffnen-Programm der Arbeitsumgebung (xdg-open) endete mit Status %1</translation>
    </message>
    <message>
        <source>The manual is not installed: %1 is missing.</source>
        <translation>Das Handbuch ist nicht installiert: %1 fehlt.</translation>
    </message>
    <message>
        <source>The manual %1 could not be shown: %2.</source>
        <translation>Das Handbuch %1 konnte nicht angezeigt werden: %2.</translation>
    </message>
    <message>
        <source>Copy &amp;Line</source>
        <translation>&amp;Zeile kopieren</translation>
    </message>
    <message>
        <source>Copy &amp;All Lines</source>
        <translation>&amp;Alle Zeilen kopieren</translation>
    </message>
    <message>
        <source>Track segments</source>
        <translation>Streckensegmente</translation>
    </message>
    <message>
        <source>Open a track design with File &gt; Open (Ctrl+O), or drop one here.</source>
        <translation>Öffnen Sie einen Streckenentwurf mit Datei &gt; Öffnen (Strg+O), oder legen Sie einen hier ab.</translation>
    </message>
    <message>
        <source>Open an example design (%1)</source>
        <translation>Einen Beispielentwurf öffnen (%1)</translation>
    </message>
    <message>
        <source>Segment %1</source>
        <translation>Segment %1</translation>
    </message>
    <message>
        <source>Segments %1 to %2</source>
        <translation>Segmente %1 bis %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 segments</source>
        <translation>
            <numerusform>%1 Segment</numerusform>
            <numerusform>%1 Segmente</numerusform>
        </translation>
    </message>
    <message>
        <source>elevation %1</source>
        <translation>Höhe %1</translation>
    </message>
    <message>
        <source>elevation %1 to %2</source>
        <translation>Höhe %1 bis %2</translation>
    </message>
    <message>
        <source>too high</source>
        <translation>zu hoch</translation>
    </message>
    <message>
        <source>too low</source>
        <translation>zu tief</translation>
    </message>
    <message>
        <source>⚠ Checksum mismatch</source>
        <translation>⚠ Prüfsumme stimmt nicht</translation>
    </message>
    <message>
        <source>The checksum does not match: this design may be damaged.</source>
        <translation>Die Prüfsumme stimmt nicht: Dieser Streckenentwurf ist vielleicht beschädigt.</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>Datei: %1</translation>
    </message>
    <message>
        <source>Reason: %1.</source>
        <translation>Grund: %1.</translation>
    </message>
    <message>
        <source>the desktop&apos;s opener (xdg-open) could not be started (%1)</source>
        <translation>das Öffnen-Programm der Arbeitsumgebung (xdg-open) ließ sich nicht starten (%1)</translation>
    </message>
    <message>
        <source>%1: other users can change this folder</source>
        <translation>%1: andere Benutzer können diesen Ordner ändern</translation>
    </message>
    <message>
        <source>%1: not a folder private to this user</source>
        <translation>%1: kein privater Ordner dieses Benutzers</translation>
    </message>
    <message>
        <source>%1: the name is too long for a local socket</source>
        <translation>%1: der Name ist zu lang für einen lokalen Socket</translation>
    </message>
    <message>
        <source>the path is too long to hand to the running korvane</source>
        <translation>der Pfad ist zu lang für die Übergabe an das laufende korvane</translation>
    </message>
    <message>
        <source>the running korvane did not take the file</source>
        <translation>das laufende korvane hat die Datei nicht angenommen</translation>
    </message>
    <message>
        <source>the running korvane does not answer</source>
        <translation>das laufende korvane antwortet nicht</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>CAP</source>
        <translation>UF</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>NUM</translation>
    </message>
    <message>
        <source>SCRL</source>
        <translation>RF</translation>
    </message>
    <message>
        <source>VyxTrack Definition Files (*.td4)</source>
        <translation>VyxTrack-Definitionsdateien (*.td4)</translation>
    </message>
    <message>
        <source>1 file cannot be read</source>
        <translation>1 Datei kann nicht gelesen werden</translation>
    </message>
    <message numerus="yes">
        <source>%1 files cannot be read</source>
        <translation>
            <numerusform>%1 Datei kann nicht gelesen werden</numerusform>
            <numerusform>%1 Dateien können nicht gelesen werden</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Only designs &amp;within 1 to 61</source>
        <translation>Nur Streckenentwürfe &amp;innerhalb von 1 bis 61</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>1 design written to %1.</source>
        <translation>1 Streckenentwurf nach %1 geschrieben.</translation>
    </message>
    <message numerus="yes">
        <source>%1 designs written to %2.</source>
        <translation>
            <numerusform>%1 Streckenentwurf nach %2 geschrieben.</numerusform>
            <numerusform>%1 Streckenentwürfe nach %2 geschrieben.</numerusform>
        </translation>
    </message>
    <message>
        <source>Open Containing &amp;Folder</source>
        <translation>Übergeordneten &amp;Ordner öffnen</translation>
    </message>
    <message>
        <source>Copy &amp;Path</source>
        <translation>&amp;Pfad kopieren</translation>
    </message>
    <message>
        <source>The folder %1 could not be shown: %2.</source>
        <translation>Der Ordner %1 konnte nicht angezeigt werden: %2.</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Spalten</translation>
    </message>
    <message>
        <source>Profile of %1</source>
        <translation>Profil von %1</translation>
    </message>
    <message numerus="yes">
        <source>The table is incomplete: its load was stopped with %1 of %2 designs read. The file holds only the rows shown.</source>
        <translation>
            <numerusform>Die Tabelle ist unvollständig: Ihr Laden wurde angehalten, als %1 Streckenentwurf von %2 gelesen war. Die Datei enthält nur die angezeigten Zeilen.</numerusform>
            <numerusform>Die Tabelle ist unvollständig: Ihr Laden wurde angehalten, als %1 Streckenentwürfe von %2 gelesen waren. Die Datei enthält nur die angezeigten Zeilen.</numerusform>
        </translation>
    </message>
</context>
</TS>
