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
</context>
<context>
    <name>vr6200::app::ConfigView</name>
    <message><source>General</source><translation>Allgemein</translation></message>
    <message><source>&amp;File</source><translation>&amp;Datei</translation></message>
    <message><source>&amp;Help</source><translation>&amp;Hilfe</translation></message>
</context>
</TS>
