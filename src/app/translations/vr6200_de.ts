<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>vr6200::app::R6200View</name>
    <message><source>Unit Scan and Network Settings</source><translation>Gerätesuche und Netzwerkeinstellungen</translation></message>
    <message><source>System Settings</source><translation>Systemeinstellungen</translation></message>
    <message><source>Password Change</source><translation>Passwort ändern</translation></message>
    <message><source>Clock Setting</source><translation>Uhrzeit einstellen</translation></message>
    <message><source>End</source><translation>Beenden</translation></message>
</context>
<context>
    <name>vr6200::app::DlgCertification</name>
    <message><source>Select system name and enter password.
For a new system setting, select (New System) and press OK.</source><translation>Systemnamen wählen und Passwort eingeben.
Für ein neues System (Neues System) wählen und OK drücken.</translation></message>
    <message><source>(New System)</source><translation>(Neues System)</translation></message>
    <message><source>System name:</source><translation>Systemname:</translation></message>
    <message><source>Password:</source><translation>Passwort:</translation></message>
    <message><source>Invalid password.</source><translation>Ungültiges Passwort.</translation></message>
    <message><source>Enter the password of the system %1.</source><translation>Passwort des Systems %1 eingeben.</translation></message>
</context>
<context>
    <name>vr6200::app::ConfigView</name>
    <message><source>General</source><translation>Allgemein</translation></message>
    <message><source>&amp;File</source><translation>&amp;Datei</translation></message>
    <message><source>&amp;Help</source><translation>&amp;Hilfe</translation></message>
</context>
<context>
    <name>vr6200::app::DlgRunProgress</name>
    <message><source>Units still running:</source><translation>Geräte in Arbeit:</translation></message>
    <message><source>Stop after running units</source><translation>Nach laufenden Geräten anhalten</translation></message>
    <message><source>Unit %1</source><translation>Gerät %1</translation></message>
    <message><source>%1 of %2 units done</source><translation>%1 von %2 Geräten fertig</translation></message>
    <message><source>Stopping: units not started yet are left out.</source><translation>Anhalten: noch nicht begonnene Geräte werden ausgelassen.</translation></message>
    <message><source>Elapsed time: %1</source><translation>Vergangene Zeit: %1</translation></message>
</context>
<context>
    <name>vr6200::app::DlgCertification2</name>
    <message><source>The unit at %1 (port %2) refused the system name and password.
Enter system name and password.</source><translation>Das Gerät unter %1 (Port %2) hat Systemname und Passwort abgelehnt.
Systemnamen und Passwort eingeben.</translation></message>
    <message><source>System name:</source><translation>Systemname:</translation></message>
    <message><source>Password:</source><translation>Passwort:</translation></message>
    <message><source>Use these credentials for the other units that ask in this run</source><translation>Diese Anmeldedaten für die anderen Geräte dieses Laufs verwenden, die fragen</translation></message>
    <message numerus="yes"><source>%n more unit(s) waiting to ask.</source><translation><numerusform>%n weiteres Gerät wartet auf Anmeldedaten.</numerusform><numerusform>%n weitere Geräte warten auf Anmeldedaten.</numerusform></translation></message>
</context>
<context>
    <name>vr6200::app::DlgFailureList</name>
    <message><source>Unit</source><translation>Gerät</translation></message>
    <message><source>Name</source><translation>Name</translation></message>
    <message><source>Address</source><translation>Adresse</translation></message>
    <message><source>Reason</source><translation>Grund</translation></message>
    <message><source>Copy</source><translation>Kopieren</translation></message>
    <message><source>Save as CSV...</source><translation>Als CSV speichern...</translation></message>
    <message><source>Save as CSV</source><translation>Als CSV speichern</translation></message>
    <message><source>CSV files (*.csv)</source><translation>CSV-Dateien (*.csv)</translation></message>
    <message><source>The file %1 could not be written.</source><translation>Die Datei %1 konnte nicht geschrieben werden.</translation></message>
</context>
<context>
    <name>vr6200::app::CMainFrame</name>
    <message numerus="yes"><source>%n unit(s)</source><translation><numerusform>%n Gerät</numerusform><numerusform>%n Geräte</numerusform></translation></message>
    <message><source>Working folder: %1</source><translation>Arbeitsordner: %1</translation></message>
</context>
<context>
    <name>vr6200::app::R6200App</name>
    <message><source>New System</source><translation>Neues System</translation></message>
</context>
<context>
    <name>vr6200::app::TransferProgressFeed</name>
    <message><source>Unit at %1, port %2</source><translation>Gerät unter %1, Port %2</translation></message>
    <message><source>Unit %1 of %2, %3</source><translation>Gerät %1 von %2, %3</translation></message>
</context>
<context>
    <name>vr6200::app::ScanView</name>
    <message><source>Unit Scanning Tool &amp;Help</source><translation>&amp;Hilfe zur Gerätesuche</translation></message>
    <message><source>%1 of %2 units written and reset</source><translation>%1 von %2 Geräten beschrieben und neu gestartet</translation></message>
    <message numerus="yes"><source>Waiting for the units to restart: %n s left</source><translation><numerusform>Warten auf den Neustart der Geräte: noch %n s</numerusform><numerusform>Warten auf den Neustart der Geräte: noch %n s</numerusform></translation></message>
</context>
</TS>
