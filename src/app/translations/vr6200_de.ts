<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>QObject</name>
    <message>
        <source>The system %1 already exists.
Do you want to replace it?</source>
        <translation>Das System %1 ist bereits vorhanden.
Soll es ersetzt werden?</translation>
    </message>
    <message>
        <source>New System</source>
        <translation>Neues System</translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation>Änderungen an %1 speichern?</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <source>Print Pre&amp;view...</source>
        <translation>Druck&amp;vorschau...</translation>
    </message>
    <message>
        <source>P&amp;rint Setup...</source>
        <translation>Drucker&amp;einrichtung...</translation>
    </message>
    <message>
        <source>Enter number. (%1-%2)</source>
        <translation>Zahl eingeben. (%1-%2)</translation>
    </message>
    <message>
        <source>Invalid station number.</source>
        <translation>Ungültige Stationsnummer.</translation>
    </message>
    <message>
        <source>Station no. duplicated.</source>
        <translation>Stationsnummer doppelt vergeben.</translation>
    </message>
    <message>
        <source>Keys used for programming: 0-9, *, #, P, F (up to 20 digits)</source>
        <translation>Tasten für die Programmierung: 0-9, *, #, P, F (bis zu 20 Stellen)</translation>
    </message>
    <message numerus="yes">
        <source>... and %n more</source>
        <translation>
            <numerusform>... und %n weitere</numerusform>
            <numerusform>... und %n weitere</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>vr6200::app::CAboutDlg</name>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Built with Qt %1</source>
        <translation>Erstellt mit Qt %1</translation>
    </message>
</context>
<context>
    <name>vr6200::app::CMainFrame</name>
    <message numerus="yes">
        <source>%n unit(s)</source>
        <translation>
            <numerusform>%n Gerät</numerusform>
            <numerusform>%n Geräte</numerusform>
        </translation>
    </message>
    <message>
        <source>Working folder: %1</source>
        <translation>Arbeitsordner: %1</translation>
    </message>
</context>
<context>
    <name>vr6200::app::ConfigView</name>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>Zentrale</translation>
    </message>
    <message>
        <source>Multi Interface</source>
        <translation>Multi-Interface</translation>
    </message>
    <message>
        <source>IP Station</source>
        <translation>IP-Station</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>Paging</source>
        <translation>Durchsage</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>&amp;Configuration</source>
        <translation>&amp;Konfiguration</translation>
    </message>
    <message>
        <source>&amp;Upload</source>
        <translation>&amp;Hochladen</translation>
    </message>
    <message>
        <source>&amp;Download</source>
        <translation>He&amp;runterladen</translation>
    </message>
    <message>
        <source>&amp;About VR-6200 Software...</source>
        <translation>&amp;Über VR-6200 Software...</translation>
    </message>
    <message>
        <source>VR-6200 Vodove Zevared Edav</source>
        <translation>VR-6200 Vodove Zevared Edav</translation>
    </message>
    <message>
        <source>&amp;Snapshot and read-back on upload</source>
        <translation>&amp;Sicherung und Rücklesen beim Hochladen</translation>
    </message>
</context>
<context>
    <name>vr6200::app::DlgCertification</name>
    <message>
        <source>Select system name and enter password.
For a new system setting, select (New System) and press OK.</source>
        <translation>Systemnamen wählen und Passwort eingeben.
Für ein neues System (Neues System) wählen und OK drücken.</translation>
    </message>
    <message>
        <source>(New System)</source>
        <translation>(Neues System)</translation>
    </message>
    <message>
        <source>System name:</source>
        <translation>Systemname:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Invalid password.</source>
        <translation>Ungültiges Passwort.</translation>
    </message>
    <message>
        <source>Enter the password of the system %1.</source>
        <translation>Passwort des Systems %1 eingeben.</translation>
    </message>
</context>
<context>
    <name>vr6200::app::DlgCertification2</name>
    <message>
        <source>The unit at %1 (port %2) refused the system name and password.
Enter system name and password.</source>
        <translation>Das Gerät unter %1 (Port %2) hat Systemname und Passwort abgelehnt.
Systemnamen und Passwort eingeben.</translation>
    </message>
    <message>
        <source>System name:</source>
        <translation>Systemname:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Use these credentials for the other units that ask in this run</source>
        <translation>Diese Anmeldedaten für die anderen Geräte dieses Laufs verwenden, die fragen</translation>
    </message>
    <message numerus="yes">
        <source>%n more unit(s) waiting to ask.</source>
        <translation>
            <numerusform>%n weiteres Gerät wartet auf Anmeldedaten.</numerusform>
            <numerusform>%n weitere Geräte warten auf Anmeldedaten.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>vr6200::app::DlgChangePasswd</name>
    <message>
        <source>Password change</source>
        <translation>Passwort ändern</translation>
    </message>
    <message>
        <source>System password</source>
        <translation>Systempasswort</translation>
    </message>
    <message>
        <source>Station maintenance password</source>
        <translation>Wartungspasswort der Stationen</translation>
    </message>
</context>
<context>
    <name>vr6200::app::DlgFailureList</name>
    <message>
        <source>Unit</source>
        <translation>Gerät</translation>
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
        <source>Reason</source>
        <translation>Grund</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Save as CSV...</source>
        <translation>Als CSV speichern...</translation>
    </message>
    <message>
        <source>Save as CSV</source>
        <translation>Als CSV speichern</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>The file %1 could not be written.</source>
        <translation>Die Datei %1 konnte nicht geschrieben werden.</translation>
    </message>
</context>
<context>
    <name>vr6200::app::DlgPasswd</name>
    <message>
        <source>System name, Password</source>
        <translation>Systemname, Passwort</translation>
    </message>
    <message>
        <source>Enter the new system name and password.</source>
        <translation>Neuen Systemnamen und neues Passwort eingeben.</translation>
    </message>
    <message>
        <source>System name:</source>
        <translation>Systemname:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Password (reentry):</source>
        <translation>Passwort (Wiederholung):</translation>
    </message>
</context>
<context>
    <name>vr6200::app::DlgRunProgress</name>
    <message>
        <source>Units still running:</source>
        <translation>Geräte in Arbeit:</translation>
    </message>
    <message>
        <source>Stop after running units</source>
        <translation>Nach laufenden Geräten anhalten</translation>
    </message>
    <message>
        <source>Unit %1</source>
        <translation>Gerät %1</translation>
    </message>
    <message>
        <source>%1 of %2 units done</source>
        <translation>%1 von %2 Geräten fertig</translation>
    </message>
    <message>
        <source>Stopping: units not started yet are left out.</source>
        <translation>Anhalten: noch nicht begonnene Geräte werden ausgelassen.</translation>
    </message>
    <message>
        <source>Elapsed time: %1</source>
        <translation>Vergangene Zeit: %1</translation>
    </message>
</context>
<context>
    <name>vr6200::app::DlgSave</name>
    <message>
        <source>System name:</source>
        <translation>Systemname:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Password (reentry):</source>
        <translation>Passwort (Wiederholung):</translation>
    </message>
</context>
<context>
    <name>vr6200::app::DlgScanRange</name>
    <message>
        <source>Assignment range settings</source>
        <translation>Zuweisungsbereich einstellen</translation>
    </message>
    <message>
        <source>IP address used for assignment.</source>
        <translation>Für die Zuweisung verwendete IP-Adresse.</translation>
    </message>
    <message>
        <source>Start address:</source>
        <translation>Startadresse:</translation>
    </message>
    <message>
        <source>Numbers:</source>
        <translation>Anzahl:</translation>
    </message>
</context>
<context>
    <name>vr6200::app::DlgStnPasswd</name>
    <message>
        <source>Station maintenance password</source>
        <translation>Wartungspasswort der Stationen</translation>
    </message>
    <message>
        <source>Change password to be used when activating the maintenance function from the master station.</source>
        <translation>Passwort ändern, mit dem die Wartungsfunktion an der Hauptstation aktiviert wird.</translation>
    </message>
    <message>
        <source>Old password:</source>
        <translation>Altes Passwort:</translation>
    </message>
    <message>
        <source>New password:</source>
        <translation>Neues Passwort:</translation>
    </message>
    <message>
        <source>New password(reentry):</source>
        <translation>Neues Passwort (Wiederholung):</translation>
    </message>
</context>
<context>
    <name>vr6200::app::DlgTime</name>
    <message>
        <source>System clock settings</source>
        <translation>Systemuhr einstellen</translation>
    </message>
    <message>
        <source>Current time:</source>
        <translation>Aktuelle Zeit:</translation>
    </message>
</context>
<context>
    <name>vr6200::app::R6200App</name>
    <message>
        <source>New System</source>
        <translation>Neues System</translation>
    </message>
    <message>
        <source>Loading File...</source>
        <translation>Datei wird geladen...</translation>
    </message>
    <message>
        <source>The system could not be opened.</source>
        <translation>Das System konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Save settings file. OK?</source>
        <translation>Einstellungsdatei speichern. OK?</translation>
    </message>
    <message>
        <source>Saving setting file</source>
        <translation>Einstellungsdatei wird gespeichert</translation>
    </message>
    <message>
        <source>Save settings file?</source>
        <translation>Einstellungsdatei speichern?</translation>
    </message>
</context>
<context>
    <name>vr6200::app::R6200View</name>
    <message>
        <source>Unit Scan and Network Settings</source>
        <translation>Gerätesuche und Netzwerkeinstellungen</translation>
    </message>
    <message>
        <source>System Settings</source>
        <translation>Systemeinstellungen</translation>
    </message>
    <message>
        <source>Password Change</source>
        <translation>Passwort ändern</translation>
    </message>
    <message>
        <source>Clock Setting</source>
        <translation>Uhrzeit einstellen</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>VR-6200 Software</source>
        <translation>VR-6200 Software</translation>
    </message>
</context>
<context>
    <name>vr6200::app::ScanView</name>
    <message>
        <source>Unit Scanning Tool &amp;Help</source>
        <translation>&amp;Hilfe zur Gerätesuche</translation>
    </message>
    <message>
        <source>%1 of %2 units written and reset</source>
        <translation>%1 von %2 Geräten beschrieben und neu gestartet</translation>
    </message>
    <message numerus="yes">
        <source>Waiting for the units to restart: %n s left</source>
        <translation>
            <numerusform>Warten auf den Neustart der Geräte: noch %n s</numerusform>
            <numerusform>Warten auf den Neustart der Geräte: noch %n s</numerusform>
        </translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Konfiguration</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Close	Alt+F4</source>
        <translation>&amp;Schließen	Alt+F4</translation>
    </message>
    <message>
        <source>&amp;Scan</source>
        <translation>&amp;Suche</translation>
    </message>
    <message>
        <source>Unit &amp;scan</source>
        <translation>Geräte&amp;suche</translation>
    </message>
    <message>
        <source>&amp;Configuration</source>
        <translation>&amp;Konfiguration</translation>
    </message>
    <message>
        <source>&amp;IP address</source>
        <translation>&amp;IP-Adresse</translation>
    </message>
    <message>
        <source>&amp;Auto assignment</source>
        <translation>&amp;Automatische Zuweisung</translation>
    </message>
    <message>
        <source>Assignment &amp;range settings</source>
        <translation>Zuweisungs&amp;bereich einstellen</translation>
    </message>
    <message>
        <source>Subnet &amp;mask setting</source>
        <translation>Subnetz&amp;maske einstellen</translation>
    </message>
    <message>
        <source>Default &amp;gateway setting</source>
        <translation>Standard-&amp;Gateway einstellen</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Alle auswählen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About VR-6200 Software...</source>
        <translation>&amp;Über VR-6200 Software...</translation>
    </message>
    <message>
        <source>Unit Scannning Tool - VR-6200 Software</source>
        <translation>Gerätesuchprogramm - VR-6200 Software</translation>
    </message>
    <message>
        <source>The search could not be sent: %1</source>
        <translation>Die Suche konnte nicht gesendet werden: %1</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>The file %1 could not be written.</source>
        <translation>Die Datei %1 konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Unit Scanning Tool

Scan searches the local network for units for 5 seconds and lists every unit that answers: MAC address, model, IP address, subnet mask, default gateway, web port and name.

To change network settings, tick the units in the Select column and enter their new IP address, subnet mask or default gateway in the list, or use Scan, IP address, Auto assignment and the subnet mask and default gateway settings. Configuration then writes the settings to the ticked units and resets them; after a wait of 20 seconds the network is searched again.

File, Save writes the list as a CSV file.</source>
        <translation>Gerätesuchprogramm

Die Suche durchsucht das lokale Netzwerk 5 Sekunden lang nach Geräten und listet jedes Gerät auf, das antwortet: MAC-Adresse, Modell, IP-Adresse, Subnetzmaske, Standard-Gateway, Web-Port und Name.

Um Netzwerkeinstellungen zu ändern, die Geräte in der Spalte Auswahl ankreuzen und ihre neue IP-Adresse, Subnetzmaske oder ihr neues Standard-Gateway in der Liste eingeben, oder Suche, IP-Adresse, Automatische Zuweisung und die Einstellungen für Subnetzmaske und Standard-Gateway verwenden. Konfiguration schreibt die Einstellungen dann in die angekreuzten Geräte und setzt sie zurück; nach einer Wartezeit von 20 Sekunden wird das Netzwerk erneut durchsucht.

Datei, Speichern schreibt die Liste als CSV-Datei.</translation>
    </message>
    <message>
        <source>Scanning unit now.</source>
        <translation>Geräte werden gesucht.</translation>
    </message>
    <message>
        <source>Scan Status - VR-6200 Software</source>
        <translation>Suchstatus - VR-6200 Software</translation>
    </message>
    <message>
        <source>Writing now.</source>
        <translation>Wird geschrieben.</translation>
    </message>
    <message>
        <source>Network Setting Change - VR-6200 Software</source>
        <translation>Netzwerkeinstellungen ändern - VR-6200 Software</translation>
    </message>
    <message>
        <source>%d unit(s) found.</source>
        <translation>%d Gerät(e) gefunden.</translation>
    </message>
    <message>
        <source>Invalid IP address.</source>
        <translation>Ungültige IP-Adresse.</translation>
    </message>
    <message>
        <source>Invalid subnet mask.</source>
        <translation>Ungültige Subnetzmaske.</translation>
    </message>
    <message>
        <source>Invalid default gateway.</source>
        <translation>Ungültiges Standard-Gateway.</translation>
    </message>
    <message>
        <source>Enter number. (%d-%d)</source>
        <translation>Zahl eingeben. (%d-%d)</translation>
    </message>
    <message>
        <source>Enter using up to 8 characters.</source>
        <translation>Bis zu 8 Zeichen eingeben.</translation>
    </message>
    <message>
        <source>Please enter an integer between %d and %d.</source>
        <translation>Bitte eine ganze Zahl zwischen %d und %d eingeben.</translation>
    </message>
    <message>
        <source>Connection failure to the following units.</source>
        <translation>Keine Verbindung zu den folgenden Geräten.</translation>
    </message>
    <message>
        <source>The search ended early: %s</source>
        <translation>Die Suche wurde vorzeitig beendet: %s</translation>
    </message>
    <message>
        <source>The search did not end in time.</source>
        <translation>Die Suche wurde nicht rechtzeitig beendet.</translation>
    </message>
    <message>
        <source>The following units do not show the settings written.</source>
        <translation>Die folgenden Geräte zeigen die geschriebenen Einstellungen nicht.</translation>
    </message>
    <message>
        <source>%s: %s is %s, written %s</source>
        <translation>%s: %s ist %s, geschrieben %s</translation>
    </message>
    <message>
        <source>%s: did not answer the search</source>
        <translation>%s: hat auf die Suche nicht geantwortet</translation>
    </message>
    <message>
        <source>CSV (Comma Separated Values) (*.csv)</source>
        <translation>CSV (durch Komma getrennte Werte) (*.csv)</translation>
    </message>
    <message>
        <source>Subnet mask settings</source>
        <translation>Subnetzmaske einstellen</translation>
    </message>
    <message>
        <source>The following subnet mask is set for the selected unit.</source>
        <translation>Die folgende Subnetzmaske wird für das gewählte Gerät eingestellt.</translation>
    </message>
    <message>
        <source>Default gateway settings</source>
        <translation>Standard-Gateway einstellen</translation>
    </message>
    <message>
        <source>The following default gateway is set for the selected unit.</source>
        <translation>Das folgende Standard-Gateway wird für das gewählte Gerät eingestellt.</translation>
    </message>
    <message>
        <source>Assignment range settings</source>
        <translation>Zuweisungsbereich einstellen</translation>
    </message>
    <message>
        <source>IP address used for assignment.</source>
        <translation>Für die Zuweisung verwendete IP-Adresse.</translation>
    </message>
    <message>
        <source>Start address:</source>
        <translation>Startadresse:</translation>
    </message>
    <message>
        <source>Numbers:</source>
        <translation>Anzahl:</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswahl</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>MAC-Adresse</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>Subnet mask</source>
        <translation>Subnetzmaske</translation>
    </message>
    <message>
        <source>Default gateway</source>
        <translation>Standard-Gateway</translation>
    </message>
    <message>
        <source>Web Port</source>
        <translation>Web-Port</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Expected</source>
        <translation>Erwartet</translation>
    </message>
    <message>
        <source>Unit %1 (%2)</source>
        <translation>Gerät %1 (%2)</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 unter %2</translation>
    </message>
    <message>
        <source>%1 moved from %2</source>
        <translation>%1 verschoben von %2</translation>
    </message>
    <message>
        <source>%1 is a %2, found another model</source>
        <translation>%1 ist ein %2, anderes Modell gefunden</translation>
    </message>
    <message>
        <source>Unexpected: not in the system</source>
        <translation>Unerwartet: nicht im System</translation>
    </message>
    <message>
        <source>Every unit of the system was found.</source>
        <translation>Alle Geräte des Systems wurden gefunden.</translation>
    </message>
    <message>
        <source>Not found: %1</source>
        <translation>Nicht gefunden: %1</translation>
    </message>
</context>
<context>
    <name>vr6200::app::TransferProgressFeed</name>
    <message>
        <source>Unit at %1, port %2</source>
        <translation>Gerät unter %1, Port %2</translation>
    </message>
    <message>
        <source>Unit %1 of %2, %3</source>
        <translation>Gerät %1 von %2, %3</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::CommMatrix</name>
    <message>
        <source>Equipment No.</source>
        <translation>Geräte-Nr.</translation>
    </message>
    <message>
        <source>Equipment name</source>
        <translation>Gerätename</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::DlgCollectiveSetup</name>
    <message>
        <source>Collective setup</source>
        <translation>Sammeleinstellung</translation>
    </message>
    <message>
        <source>Setup range</source>
        <translation>Einstellbereich</translation>
    </message>
    <message>
        <source>All stations</source>
        <translation>Alle Stationen</translation>
    </message>
    <message>
        <source>Selected stations</source>
        <translation>Gewählte Stationen</translation>
    </message>
    <message>
        <source>Change station type</source>
        <translation>Stationstyp ändern</translation>
    </message>
    <message>
        <source>Assign sequence station number</source>
        <translation>Fortlaufende Stationsnummern vergeben</translation>
    </message>
    <message>
        <source>Change station name with sequence number</source>
        <translation>Stationsnamen mit fortlaufender Nummer ändern</translation>
    </message>
    <message>
        <source>Station type:</source>
        <translation>Stationstyp:</translation>
    </message>
    <message>
        <source>Start number:</source>
        <translation>Startnummer:</translation>
    </message>
    <message>
        <source>Station name:</source>
        <translation>Stationsname:</translation>
    </message>
    <message>
        <source>Maximum number of characters of name exceeded.</source>
        <translation>Höchstzahl der Zeichen des Namens überschritten.</translation>
    </message>
    <message>
        <source>Terminal number digits exceeded.</source>
        <translation>Stellenzahl der Endnummer überschritten.</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::DlgExConfig</name>
    <message>
        <source>Network Settings</source>
        <translation>Netzwerkeinstellungen</translation>
    </message>
    <message>
        <source>Sampling Frequency Correction</source>
        <translation>Korrektur der Abtastfrequenz</translation>
    </message>
    <message>
        <source>Function Settings</source>
        <translation>Funktionseinstellungen</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::DlgExFunction</name>
    <message>
        <source>Call forwarding</source>
        <translation>Rufumleitung</translation>
    </message>
    <message>
        <source>Time-based call forwarding</source>
        <translation>Zeitgesteuerte Rufumleitung</translation>
    </message>
    <message>
        <source>Group hunting</source>
        <translation>Sammelruf</translation>
    </message>
    <message>
        <source>Absence transfer</source>
        <translation>Abwesenheitsumleitung</translation>
    </message>
    <message>
        <source>Call Time-out</source>
        <translation>Ruf-Zeitlimit</translation>
    </message>
    <message>
        <source>Conversation Time-out</source>
        <translation>Gesprächs-Zeitlimit</translation>
    </message>
    <message>
        <source>Paging Time-out</source>
        <translation>Durchsage-Zeitlimit</translation>
    </message>
    <message>
        <source>Start time:</source>
        <translation>Beginn:</translation>
    </message>
    <message>
        <source>End time:</source>
        <translation>Ende:</translation>
    </message>
    <message>
        <source>Interval (sec):</source>
        <translation>Intervall (s):</translation>
    </message>
    <message>
        <source>Oneshot make time:</source>
        <translation>Impulsdauer:</translation>
    </message>
    <message>
        <source>Time-out</source>
        <translation>Zeitlimit</translation>
    </message>
    <message>
        <source>Time Limit (sec):</source>
        <translation>Zeitlimit (s):</translation>
    </message>
    <message>
        <source>Zone Selection</source>
        <translation>Zonenauswahl</translation>
    </message>
    <message>
        <source>Automatic Response</source>
        <translation>Automatische Antwort</translation>
    </message>
    <message>
        <source>Paging priority</source>
        <translation>Durchsagepriorität</translation>
    </message>
    <message>
        <source>Conversation priority</source>
        <translation>Gesprächspriorität</translation>
    </message>
    <message>
        <source>Call activated</source>
        <translation>Bei Ruf</translation>
    </message>
    <message>
        <source>Response activated</source>
        <translation>Bei Antwort</translation>
    </message>
    <message>
        <source>Paging response mode</source>
        <translation>Antwortmodus bei Durchsage</translation>
    </message>
    <message>
        <source>Priority settings</source>
        <translation>Prioritätseinstellungen</translation>
    </message>
    <message>
        <source>Calling station indication</source>
        <translation>Anzeige der rufenden Station</translation>
    </message>
    <message>
        <source>BGM input</source>
        <translation>BGM-Eingang</translation>
    </message>
    <message>
        <source>MI no.</source>
        <translation>MI-Nr.</translation>
    </message>
    <message>
        <source>Audio input no.</source>
        <translation>Audioeingang-Nr.</translation>
    </message>
    <message>
        <source>ch %1:</source>
        <translation>Kanal %1:</translation>
    </message>
    <message>
        <source>Enter time. (00:00 - 23:59)</source>
        <translation>Uhrzeit eingeben. (00:00 - 23:59)</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::DlgExNetwork</name>
    <message>
        <source>High quality sound transmission mode</source>
        <translation>Übertragung in hoher Tonqualität</translation>
    </message>
    <message>
        <source>Standard mode</source>
        <translation>Standardmodus</translation>
    </message>
    <message>
        <source>Band width saving transmission mode</source>
        <translation>Bandbreitensparende Übertragung</translation>
    </message>
    <message>
        <source>Audio signals can be transmitted in high quality sound and low delay. Normally use this transmission mode. (recommended)</source>
        <translation>Audiosignale werden in hoher Tonqualität und mit geringer Verzögerung übertragen. Normalerweise diesen Übertragungsmodus verwenden. (empfohlen)</translation>
    </message>
    <message>
        <source>Though tone quality is inferior in comparison with high quality sound transmission mode, audio signals can be transmitted in low delay and narrow bandwidth than that of high quality mode.</source>
        <translation>Die Tonqualität ist geringer als bei der Übertragung in hoher Tonqualität, dafür werden Audiosignale mit geringer Verzögerung und mit schmalerer Bandbreite übertragen.</translation>
    </message>
    <message>
        <source>Though audio signal can be transmitted in very narrow bandwidth, tone quality is inferior and delay time takes time. </source>
        <translation>Audiosignale werden mit sehr schmaler Bandbreite übertragen, die Tonqualität ist jedoch geringer und die Verzögerung größer. </translation>
    </message>
    <message>
        <source>LAN</source>
        <translation>LAN</translation>
    </message>
    <message>
        <source>WAN</source>
        <translation>WAN</translation>
    </message>
    <message>
        <source>to</source>
        <translation>bis</translation>
    </message>
    <message>
        <source>IP address:</source>
        <translation>IP-Adresse:</translation>
    </message>
    <message>
        <source>Subnet mask:</source>
        <translation>Subnetzmaske:</translation>
    </message>
    <message>
        <source>Default gateway:</source>
        <translation>Standard-Gateway:</translation>
    </message>
    <message>
        <source>Web server:</source>
        <translation>Webserver:</translation>
    </message>
    <message>
        <source>TCP port:</source>
        <translation>TCP-Port:</translation>
    </message>
    <message>
        <source>UDP port:</source>
        <translation>UDP-Port:</translation>
    </message>
    <message>
        <source>Paging port (UDP):</source>
        <translation>Durchsage-Port (UDP):</translation>
    </message>
    <message>
        <source>NAPT compatible</source>
        <translation>NAPT-kompatibel</translation>
    </message>
    <message>
        <source>Network ID:</source>
        <translation>Netzwerk-ID:</translation>
    </message>
    <message>
        <source>WAN IP address:</source>
        <translation>WAN-IP-Adresse:</translation>
    </message>
    <message>
        <source>Broadcast spec</source>
        <translation>Übertragungsart</translation>
    </message>
    <message>
        <source>Available bit rate:</source>
        <translation>Verfügbare Bitrate:</translation>
    </message>
    <message>
        <source>kbps</source>
        <translation>kbit/s</translation>
    </message>
    <message>
        <source>Invalid IP address.</source>
        <translation>Ungültige IP-Adresse.</translation>
    </message>
    <message>
        <source>Invalid subnet mask.</source>
        <translation>Ungültige Subnetzmaske.</translation>
    </message>
    <message>
        <source>Invalid default gateway.</source>
        <translation>Ungültiges Standard-Gateway.</translation>
    </message>
    <message>
        <source>Enter even number. (%1-%2; except %3-%4)</source>
        <translation>Gerade Zahl eingeben. (%1-%2; außer %3-%4)</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::DlgExSampling</name>
    <message>
        <source>Auto</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Transmission (Transmission of correction data to other network)</source>
        <translation>Senden (Korrekturdaten an anderes Netzwerk senden)</translation>
    </message>
    <message>
        <source>Reception (Reception of correction data from other network)</source>
        <translation>Empfangen (Korrekturdaten von anderem Netzwerk empfangen)</translation>
    </message>
    <message>
        <source>Transmission destination IP address (Multicast address can be set.)</source>
        <translation>Ziel-IP-Adresse (auch Multicast-Adresse möglich)</translation>
    </message>
    <message>
        <source>IP address</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>Port No.</source>
        <translation>Port-Nr.</translation>
    </message>
    <message>
        <source>Receives via Multicast</source>
        <translation>Empfang über Multicast</translation>
    </message>
    <message>
        <source>Receiving source IP address:</source>
        <translation>IP-Adresse der Quelle:</translation>
    </message>
    <message>
        <source>Multicast address:</source>
        <translation>Multicast-Adresse:</translation>
    </message>
    <message>
        <source>Invalid IP address.</source>
        <translation>Ungültige IP-Adresse.</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::DlgGroup</name>
    <message>
        <source>Group blocking group</source>
        <translation>Sperrgruppe</translation>
    </message>
    <message>
        <source>Group blocking to</source>
        <translation>Sperre gegen</translation>
    </message>
    <message>
        <source>Remote response group</source>
        <translation>Fernantwortgruppe</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::DlgGroupBlock</name>
    <message>
        <source>Group blocking to</source>
        <translation>Sperre gegen</translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation>Gruppe %1</translation>
    </message>
    <message>
        <source>Group blocking group</source>
        <translation>Sperrgruppe</translation>
    </message>
    <message>
        <source>Paging</source>
        <translation>Durchsage</translation>
    </message>
    <message>
        <source>ALL</source>
        <translation>ALLE</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::DlgGroupBlockMember</name>
    <message>
        <source>Group %1</source>
        <translation>Gruppe %1</translation>
    </message>
    <message>
        <source>PBX / Tie line %1</source>
        <translation>TK-Anlage / Querverbindung %1</translation>
    </message>
    <message>
        <source>Contact Output %1</source>
        <translation>Kontaktausgang %1</translation>
    </message>
    <message>
        <source>Only one group can select at a time.</source>
        <translation>Es kann jeweils nur eine Gruppe gewählt werden.</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::DlgIPStationConfig</name>
    <message>
        <source>Network Settings</source>
        <translation>Netzwerkeinstellungen</translation>
    </message>
    <message>
        <source>Function Settings</source>
        <translation>Funktionseinstellungen</translation>
    </message>
    <message>
        <source>Speed Dialing</source>
        <translation>Kurzwahl</translation>
    </message>
    <message>
        <source>Scan Monitor</source>
        <translation>Mithörfolge</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::DlgImport</name>
    <message>
        <source>Import from scan result</source>
        <translation>Aus Suchergebnis übernehmen</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>import</source>
        <translation>Übernehmen</translation>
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
        <source>Choose a row in each list, then press the import button to copy the found equipment&apos;s settings onto the registered equipment.</source>
        <translation>In jeder Liste eine Zeile wählen und dann Übernehmen drücken, um die Einstellungen des gefundenen Geräts auf das registrierte Gerät zu kopieren.</translation>
    </message>
    <message>
        <source>Equipment Registration (import to) :</source>
        <translation>Geräteregistrierung (übernehmen nach):</translation>
    </message>
    <message>
        <source>Equipment Table (import from) :</source>
        <translation>Gerätetabelle (übernehmen von):</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Equipment No.</source>
        <translation>Geräte-Nr.</translation>
    </message>
    <message>
        <source>Equipment name</source>
        <translation>Gerätename</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>Web Port</source>
        <translation>Web-Port</translation>
    </message>
    <message>
        <source>Subnet mask</source>
        <translation>Subnetzmaske</translation>
    </message>
    <message>
        <source>Default gateway</source>
        <translation>Standard-Gateway</translation>
    </message>
    <message>
        <source>Scan Status</source>
        <translation>Suchstatus</translation>
    </message>
    <message>
        <source>Scanning unit now.</source>
        <translation>Geräte werden gesucht.</translation>
    </message>
    <message>
        <source>The search could not be sent: %1</source>
        <translation>Die Suche konnte nicht gesendet werden: %1</translation>
    </message>
    <message>
        <source>Equipment not yet selected.</source>
        <translation>Noch kein Gerät gewählt.</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::DlgMiAudio</name>
    <message>
        <source>Tie line</source>
        <translation>Querverbindung</translation>
    </message>
    <message>
        <source>PBX I/F</source>
        <translation>TK-Anlagen-Schnittstelle</translation>
    </message>
    <message>
        <source>Aux input paging</source>
        <translation>Durchsage über Zusatzeingang</translation>
    </message>
    <message>
        <source>BGM</source>
        <translation>BGM</translation>
    </message>
    <message>
        <source>Unused</source>
        <translation>Nicht belegt</translation>
    </message>
    <message>
        <source>PB</source>
        <translation>MFV</translation>
    </message>
    <message>
        <source>DP10</source>
        <translation>IWV10</translation>
    </message>
    <message>
        <source>DP20</source>
        <translation>IWV20</translation>
    </message>
    <message>
        <source>Wink start</source>
        <translation>Wink-Start</translation>
    </message>
    <message>
        <source>Second dial tone</source>
        <translation>Zweiter Wählton</translation>
    </message>
    <message>
        <source>Timing start</source>
        <translation>Zeitgesteuerter Start</translation>
    </message>
    <message>
        <source>PA paging</source>
        <translation>ELA-Durchsage</translation>
    </message>
    <message>
        <source>Input mode</source>
        <translation>Eingangsmodus</translation>
    </message>
    <message>
        <source>Line attr</source>
        <translation>Leitungsart</translation>
    </message>
    <message>
        <source>Line start</source>
        <translation>Leitungsstart</translation>
    </message>
    <message>
        <source>Output mode</source>
        <translation>Ausgangsmodus</translation>
    </message>
    <message>
        <source>Ch %1</source>
        <translation>Kanal %1</translation>
    </message>
    <message>
        <source>Input sensitivity:</source>
        <translation>Eingangsempfindlichkeit:</translation>
    </message>
    <message>
        <source>Access no.:</source>
        <translation>Zugangs-Nr.:</translation>
    </message>
    <message>
        <source>Paging no.:</source>
        <translation>Durchsage-Nr.:</translation>
    </message>
    <message>
        <source>Output level:</source>
        <translation>Ausgangspegel:</translation>
    </message>
    <message>
        <source>Enter up to 2 digits number, or NONE.</source>
        <translation>Zahl mit bis zu 2 Stellen oder NONE eingeben.</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::DlgMiConfig</name>
    <message>
        <source>Network Settings</source>
        <translation>Netzwerkeinstellungen</translation>
    </message>
    <message>
        <source>Sampling Frequency Correction</source>
        <translation>Korrektur der Abtastfrequenz</translation>
    </message>
    <message>
        <source>Function Settings</source>
        <translation>Funktionseinstellungen</translation>
    </message>
    <message>
        <source>Audio I/O</source>
        <translation>Audio-E/A</translation>
    </message>
    <message>
        <source>Contact I/O</source>
        <translation>Kontakt-E/A</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::DlgMiContact</name>
    <message>
        <source>#5;Input interlock level|#6;Input interlock edge|#7;Aux input paging|#8;Paging busy 1|#9;Paging busy 2|#0;Unused</source>
        <translation>#5;Verriegelung Eingang Pegel|#6;Verriegelung Eingang Flanke|#7;Durchsage über Zusatzeingang|#8;Durchsage besetzt 1|#9;Durchsage besetzt 2|#0;Nicht belegt</translation>
    </message>
    <message>
        <source>Contact Input</source>
        <translation>Kontakteingang</translation>
    </message>
    <message>
        <source>Contact Output</source>
        <translation>Kontaktausgang</translation>
    </message>
    <message>
        <source>Contact No.</source>
        <translation>Kontakt-Nr.</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modus</translation>
    </message>
    <message>
        <source>Interlock contact</source>
        <translation>Verriegelungskontakt</translation>
    </message>
    <message>
        <source>Paging zone</source>
        <translation>Durchsagezone</translation>
    </message>
    <message>
        <source>Audio input</source>
        <translation>Audioeingang</translation>
    </message>
    <message>
        <source>Equipment No.</source>
        <translation>Geräte-Nr.</translation>
    </message>
    <message>
        <source>Audio No.</source>
        <translation>Audio-Nr.</translation>
    </message>
    <message>
        <source>ALL</source>
        <translation>ALLE</translation>
    </message>
    <message>
        <source>Access No.</source>
        <translation>Zugangs-Nr.</translation>
    </message>
    <message>
        <source>Access No. digit:</source>
        <translation>Stellen der Zugangs-Nr.:</translation>
    </message>
    <message>
        <source>Enter %1 digits number.</source>
        <translation>Zahl mit %1 Stellen eingeben.</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::DlgMulticast</name>
    <message>
        <source>Enter multicast address. (225.0.0.0 - 238.255.255.255)</source>
        <translation>Multicast-Adresse eingeben. (225.0.0.0 - 238.255.255.255)</translation>
    </message>
    <message>
        <source>Multicast address:</source>
        <translation>Multicast-Adresse:</translation>
    </message>
    <message>
        <source>Rx</source>
        <translation>Empf.</translation>
    </message>
    <message>
        <source>Tx</source>
        <translation>Send.</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::DlgPaging</name>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Equipment No.</source>
        <translation>Geräte-Nr.</translation>
    </message>
    <message>
        <source>Equipment name</source>
        <translation>Gerätename</translation>
    </message>
    <message>
        <source>Line No.</source>
        <translation>Leitungs-Nr.</translation>
    </message>
    <message>
        <source>Station No.</source>
        <translation>Stations-Nr.</translation>
    </message>
    <message>
        <source>Station name</source>
        <translation>Stationsname</translation>
    </message>
    <message>
        <source>Paging No. digit:</source>
        <translation>Stellen der Durchsage-Nr.:</translation>
    </message>
    <message>
        <source>Paging port:</source>
        <translation>Durchsage-Port:</translation>
    </message>
    <message>
        <source>LINE %1</source>
        <translation>LEITUNG %1</translation>
    </message>
    <message>
        <source>PA %1</source>
        <translation>ELA %1</translation>
    </message>
    <message>
        <source>ZONE %1</source>
        <translation>ZONE %1</translation>
    </message>
    <message>
        <source> to %1(UDP)</source>
        <translation> bis %1(UDP)</translation>
    </message>
    <message>
        <source>Enter using up to 8 characters.</source>
        <translation>Bis zu 8 Zeichen eingeben.</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::DlgRemoteGrp</name>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation>Gruppe %1</translation>
    </message>
    <message>
        <source>Select the group to delete.</source>
        <translation>Die zu löschende Gruppe wählen.</translation>
    </message>
    <message>
        <source>Only one group can select at a time.</source>
        <translation>Es kann jeweils nur eine Gruppe gewählt werden.</translation>
    </message>
    <message>
        <source>Up to %1 stations can be preset.</source>
        <translation>Bis zu %1 Stationen können voreingestellt werden.</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::DlgStationConfig</name>
    <message>
        <source>Function Settings</source>
        <translation>Funktionseinstellungen</translation>
    </message>
    <message>
        <source>Speed Dialing</source>
        <translation>Kurzwahl</translation>
    </message>
    <message>
        <source>Scan Monitor</source>
        <translation>Mithörfolge</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::DlgStationList</name>
    <message>
        <source>Collective setup</source>
        <translation>Sammeleinstellung</translation>
    </message>
    <message>
        <source>Equipment No.</source>
        <translation>Geräte-Nr.</translation>
    </message>
    <message>
        <source>Equipment name</source>
        <translation>Gerätename</translation>
    </message>
    <message>
        <source>Line No.</source>
        <translation>Leitungs-Nr.</translation>
    </message>
    <message>
        <source>Station No.</source>
        <translation>Stations-Nr.</translation>
    </message>
    <message>
        <source>Station name</source>
        <translation>Stationsname</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Station No. digits:</source>
        <translation>Stellen der Stations-Nr.:</translation>
    </message>
    <message>
        <source>Enter using up to 8 characters.</source>
        <translation>Bis zu 8 Zeichen eingeben.</translation>
    </message>
    <message>
        <source>Enter %1 digits number.</source>
        <translation>Zahl mit %1 Stellen eingeben.</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::DlgStationSelect</name>
    <message>
        <source>IP station selection</source>
        <translation>IP-Station wählen</translation>
    </message>
    <message>
        <source>Station selection</source>
        <translation>Station wählen</translation>
    </message>
    <message>
        <source>Unit No.:</source>
        <translation>Geräte-Nr.:</translation>
    </message>
    <message>
        <source>Exchange No.:</source>
        <translation>Zentralen-Nr.:</translation>
    </message>
    <message>
        <source>Line No.:</source>
        <translation>Leitungs-Nr.:</translation>
    </message>
    <message>
        <source>Station No.:</source>
        <translation>Stations-Nr.:</translation>
    </message>
    <message>
        <source>Station name:</source>
        <translation>Stationsname:</translation>
    </message>
    <message>
        <source>(All Stations)</source>
        <translation>(Alle Stationen)</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::DlgStnFunction</name>
    <message>
        <source>Door station mode</source>
        <translation>Türstationsmodus</translation>
    </message>
    <message>
        <source>Access to priority call operation</source>
        <translation>Zugang zum Vorrangruf</translation>
    </message>
    <message>
        <source>Refusal of priority call operation</source>
        <translation>Abweisung des Vorrangrufs</translation>
    </message>
    <message>
        <source>Access to paging call operation</source>
        <translation>Zugang zur Durchsage</translation>
    </message>
    <message>
        <source>External equipment control</source>
        <translation>Steuerung externer Geräte</translation>
    </message>
    <message>
        <source>Incoming call mode</source>
        <translation>Modus für ankommende Rufe</translation>
    </message>
    <message>
        <source>Automatic connection</source>
        <translation>Automatische Verbindung</translation>
    </message>
    <message>
        <source>Continuous call</source>
        <translation>Dauerruf</translation>
    </message>
    <message>
        <source>with call tone</source>
        <translation>mit Rufton</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Microphone sensitivity:</source>
        <translation>Mikrofonempfindlichkeit:</translation>
    </message>
    <message>
        <source>Speaker output:</source>
        <translation>Lautsprecherpegel:</translation>
    </message>
    <message>
        <source>Call volume:</source>
        <translation>Ruflautstärke:</translation>
    </message>
    <message>
        <source>Group call (max. 15)</source>
        <translation>Gruppenruf (max. 15)</translation>
    </message>
    <message>
        <source>Called station&apos;s No.:</source>
        <translation>Nr. der gerufenen Station:</translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation>Umleitung</translation>
    </message>
    <message>
        <source>Call forwarding to:</source>
        <translation>Rufumleitung zu:</translation>
    </message>
    <message>
        <source>Time-based call forwarding
to:</source>
        <translation>Zeitgesteuerte Rufumleitung
zu:</translation>
    </message>
    <message>
        <source>Absence transfer to:</source>
        <translation>Abwesenheitsumleitung zu:</translation>
    </message>
    <message>
        <source>Group hunting to:</source>
        <translation>Sammelruf zu:</translation>
    </message>
    <message>
        <source>Functions</source>
        <translation>Funktionen</translation>
    </message>
    <message>
        <source>Receives BGM</source>
        <translation>Empfängt BGM</translation>
    </message>
    <message>
        <source>BGM input:</source>
        <translation>BGM-Eingang:</translation>
    </message>
    <message>
        <source>Door Remote</source>
        <translation>Türfernsteuerung</translation>
    </message>
    <message>
        <source>Calling station indication/CCTV control</source>
        <translation>Anzeige der rufenden Station/CCTV-Steuerung</translation>
    </message>
    <message>
        <source>MI Equipment No.:</source>
        <translation>MI-Geräte-Nr.:</translation>
    </message>
    <message>
        <source>Contact output No.:</source>
        <translation>Kontaktausgang-Nr.:</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::DlgStnScanMonitor</name>
    <message>
        <source>Scan monitor sequencing time (sec):</source>
        <translation>Umschaltzeit der Mithörfolge (s):</translation>
    </message>
    <message>
        <source>Scan monitor group (can be monitored in numerical sequence. Enter station No.)</source>
        <translation>Mithörgruppe (wird in Nummernfolge mitgehört; Stations-Nr. eingeben)</translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation>Gruppe %1</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::DlgStnSpeedDial</name>
    <message>
        <source>Onetouch Dial (Standard/Multifunctional)</source>
        <translation>Zieltasten (Standard/Multifunktion)</translation>
    </message>
    <message>
        <source>Dial 7:</source>
        <translation>Wahl 7:</translation>
    </message>
    <message>
        <source>Dial 8:</source>
        <translation>Wahl 8:</translation>
    </message>
    <message>
        <source>Dial 9:</source>
        <translation>Wahl 9:</translation>
    </message>
    <message>
        <source>Dial 0:</source>
        <translation>Wahl 0:</translation>
    </message>
    <message>
        <source>Offhook:</source>
        <translation>Abheben:</translation>
    </message>
    <message>
        <source>Master calling (Door Station only)</source>
        <translation>Ruf zur Hauptstation (nur Türstation)</translation>
    </message>
    <message>
        <source>Master Station No.:</source>
        <translation>Hauptstations-Nr.:</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::DlgSystemConfig</name>
    <message>
        <source>Equipment Registration</source>
        <translation>Geräteregistrierung</translation>
    </message>
    <message>
        <source>Station Table</source>
        <translation>Stationstabelle</translation>
    </message>
    <message>
        <source>Network Communication Registration</source>
        <translation>Registrierung der Netzwerkverbindungen</translation>
    </message>
    <message>
        <source>Multicast Registration</source>
        <translation>Multicast-Registrierung</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::DlgSystemList</name>
    <message>
        <source>Exchange:</source>
        <translation>Zentrale:</translation>
    </message>
    <message>
        <source>IP Station:</source>
        <translation>IP-Station:</translation>
    </message>
    <message>
        <source>Multi Interface:</source>
        <translation>Multi-Interface:</translation>
    </message>
    <message>
        <source>Up to %1 equipments can be connected.</source>
        <translation>Bis zu %1 Geräte können angeschlossen werden.</translation>
    </message>
    <message>
        <source>Total number of equipments connected to network:</source>
        <translation>Anzahl der Geräte im Netzwerk insgesamt:</translation>
    </message>
    <message>
        <source>Import from scan result</source>
        <translation>Aus Suchergebnis übernehmen</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Equipment No.</source>
        <translation>Geräte-Nr.</translation>
    </message>
    <message>
        <source>Equipment name</source>
        <translation>Gerätename</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>Web Port</source>
        <translation>Web-Port</translation>
    </message>
    <message>
        <source>WAN IP address</source>
        <translation>WAN-IP-Adresse</translation>
    </message>
    <message>
        <source>WAN Web port</source>
        <translation>WAN-Web-Port</translation>
    </message>
    <message>
        <source>Invalid IP address.</source>
        <translation>Ungültige IP-Adresse.</translation>
    </message>
    <message>
        <source>Enter number. (1-65535)</source>
        <translation>Zahl eingeben. (1-65535)</translation>
    </message>
    <message>
        <source>Enter using up to 8 characters.</source>
        <translation>Bis zu 8 Zeichen eingeben.</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::DlgUnitConfig</name>
    <message>
        <source>Exchange selection</source>
        <translation>Zentrale wählen</translation>
    </message>
    <message>
        <source>Multi-interface selection</source>
        <translation>Multi-Interface wählen</translation>
    </message>
    <message>
        <source>Exchange No.:</source>
        <translation>Zentralen-Nr.:</translation>
    </message>
    <message>
        <source>Multi-interface No.:</source>
        <translation>Multi-Interface-Nr.:</translation>
    </message>
    <message>
        <source>Exchange name:</source>
        <translation>Name der Zentrale:</translation>
    </message>
    <message>
        <source>Multi-interface Name.:</source>
        <translation>Name des Multi-Interface:</translation>
    </message>
    <message>
        <source>(All Exchanges)</source>
        <translation>(Alle Zentralen)</translation>
    </message>
    <message>
        <source>(All Multi Interfaces)</source>
        <translation>(Alle Multi-Interfaces)</translation>
    </message>
</context>
<context>
    <name>vr6200::pages::StationPage</name>
    <message numerus="yes">
        <source>%n station(s) skipped: a station does not name itself.</source>
        <translation>
            <numerusform>%n Station übersprungen: eine Station kann nicht auf sich selbst verweisen.</numerusform>
            <numerusform>%n Stationen übersprungen: eine Station kann nicht auf sich selbst verweisen.</numerusform>
        </translation>
    </message>
</context>
</TS>
