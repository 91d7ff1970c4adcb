<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Messages</name>
    <message>
        <source>VR-6200 Software</source>
        <translation>VR-6200 Software</translation>
    </message>
    <message>
        <source>error message</source>
        <translation>Fehlermeldung</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Hochladen</translation>
    </message>
    <message>
        <source>Update unit settings and save settings file. OK?</source>
        <translation>Geräteeinstellungen aktualisieren und Einstellungsdatei speichern. OK?</translation>
    </message>
    <message>
        <source>Uploading settings file.</source>
        <translation>Einstellungsdatei wird hochgeladen.</translation>
    </message>
    <message>
        <source>Uploading settings file completed.</source>
        <translation>Hochladen der Einstellungsdatei abgeschlossen.</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Edited data will be lost if settings download. OK?</source>
        <translation>Bearbeitete Daten gehen beim Herunterladen der Einstellungen verloren. OK?</translation>
    </message>
    <message>
        <source>Downloading settings file.</source>
        <translation>Einstellungsdatei wird heruntergeladen.</translation>
    </message>
    <message>
        <source>Downloading settings file completed.</source>
        <translation>Herunterladen der Einstellungsdatei abgeschlossen.</translation>
    </message>
    <message>
        <source>IP address duplicated.</source>
        <translation>IP-Adresse doppelt vergeben.</translation>
    </message>
    <message>
        <source>Connection failure to the following units.</source>
        <translation>Verbindungsfehler zu den folgenden Geräten.</translation>
    </message>
    <message>
        <source>The downloaded files do not make up the system&apos;s %1 unit(s); nothing was saved.</source>
        <translation>Die heruntergeladenen Dateien ergeben nicht die %1 Gerät(e) des Systems; nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>Setting clock ...</source>
        <translation>Uhr wird gestellt ...</translation>
    </message>
    <message>
        <source>Changing password ...</source>
        <translation>Passwort wird geändert ...</translation>
    </message>
    <message>
        <source>Invalid password.</source>
        <translation>Ungültiges Passwort.</translation>
    </message>
    <message>
        <source>Enter %1 digits number.</source>
        <translation>Geben Sie eine %1-stellige Zahl ein.</translation>
    </message>
    <message>
        <source>The system %1 already exists.</source>
        <translation>Das System %1 existiert bereits.</translation>
    </message>
    <message>
        <source>The system name cannot be a folder name: %1</source>
        <translation>Der Systemname kann kein Ordnername sein: %1</translation>
    </message>
    <message>
        <source>The folder %1 is kept; it still holds:%2</source>
        <translation>Der Ordner %1 bleibt erhalten; er enthält noch:%2</translation>
    </message>
    <message>
        <source>refused the connection</source>
        <translation>hat die Verbindung abgelehnt</translation>
    </message>
    <message>
        <source>timed out</source>
        <translation>Zeitüberschreitung</translation>
    </message>
    <message>
        <source>credentials refused</source>
        <translation>Anmeldedaten abgelehnt</translation>
    </message>
    <message>
        <source>answered NG</source>
        <translation>antwortete NG</translation>
    </message>
    <message>
        <source>sent no valid file</source>
        <translation>sandte keine gültige Datei</translation>
    </message>
    <message>
        <source>blocked: not a loopback address</source>
        <translation>gesperrt: keine Loopback-Adresse</translation>
    </message>
    <message>
        <source>broke off its reply</source>
        <translation>brach seine Antwort ab</translation>
    </message>
    <message>
        <source>answered with an error status</source>
        <translation>antwortete mit einem Fehlerstatus</translation>
    </message>
    <message>
        <source>could not be reached</source>
        <translation>war nicht erreichbar</translation>
    </message>
    <message>
        <source>not started</source>
        <translation>nicht gestartet</translation>
    </message>
    <message>
        <source>unknown system: %1</source>
        <translation>unbekanntes System: %1</translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation>%1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>Saving what the units hold ...</source>
        <translation>Sichern, was die Geräte enthalten ...</translation>
    </message>
    <message>
        <source>Snapshot %1 saved in %2</source>
        <translation>Sicherung %1 gespeichert in %2</translation>
    </message>
    <message>
        <source>What these units hold could not be saved before the upload:%1</source>
        <translation>Was diese Geräte enthalten, konnte vor dem Hochladen nicht gesichert werden:%1</translation>
    </message>
    <message>
        <source>Checking what the units hold ...</source>
        <translation>Prüfen, was die Geräte enthalten ...</translation>
    </message>
    <message>
        <source>holds something else than was sent: %1</source>
        <translation>enthält etwas anderes als gesendet: %1</translation>
    </message>
    <message>
        <source>Check before upload</source>
        <translation>Prüfung vor dem Hochladen</translation>
    </message>
    <message>
        <source>The check found what would fail or change on upload:</source>
        <translation>Die Prüfung hat gefunden, was beim Hochladen fehlschlagen oder sich ändern würde:</translation>
    </message>
    <message>
        <source>Upload anyway</source>
        <translation>Trotzdem hochladen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Upload to them all the same?</source>
        <translation>Trotzdem zu ihnen hochladen?</translation>
    </message>
    <message>
        <source>Use --force to upload all the same.</source>
        <translation>Mit --force wird trotzdem hochgeladen.</translation>
    </message>
    <message>
        <source>The snapshot belongs to another system.</source>
        <translation>Die Sicherung gehört zu einem anderen System.</translation>
    </message>
    <message>
        <source>No such snapshot.</source>
        <translation>Diese Sicherung gibt es nicht.</translation>
    </message>
    <message>
        <source>Restoring the snapshot completed.</source>
        <translation>Die Sicherung wurde wiederhergestellt.</translation>
    </message>
    <message>
        <source>The snapshot could not be restored to every unit.</source>
        <translation>Die Sicherung konnte nicht auf allen Geräten wiederhergestellt werden.</translation>
    </message>
    <message>
        <source>What the units hold differs from what this upload sends. The upload replaces:%1</source>
        <translation>Was die Geräte enthalten, weicht von dem ab, was dieses Hochladen sendet. Das Hochladen ersetzt:%1</translation>
    </message>
    <message>
        <source>Upload all the same?</source>
        <translation>Trotzdem hochladen?</translation>
    </message>
    <message>
        <source>%1: cannot be read: %2</source>
        <translation>%1: nicht lesbar: %2</translation>
    </message>
    <message>
        <source>%1: not applied: larger than any unit file</source>
        <translation>%1: nicht übernommen: größer als jede Gerätedatei</translation>
    </message>
    <message>
        <source>%1: not applied: the file is empty</source>
        <translation>%1: nicht übernommen: die Datei ist leer</translation>
    </message>
    <message>
        <source>%1: not applied: not a text file</source>
        <translation>%1: nicht übernommen: keine Textdatei</translation>
    </message>
    <message>
        <source>%1: not applied: no [system] section</source>
        <translation>%1: nicht übernommen: kein Abschnitt [system]</translation>
    </message>
    <message>
        <source>%1: not applied: unit number &quot;%2&quot; is not 1 to 80</source>
        <translation>%1: nicht übernommen: Gerätenummer &quot;%2&quot; liegt nicht zwischen 1 und 80</translation>
    </message>
    <message>
        <source>%1: not applied: unknown unit type &quot;%2&quot;</source>
        <translation>%1: nicht übernommen: unbekannter Gerätetyp &quot;%2&quot;</translation>
    </message>
    <message>
        <source>%1: not applied: unit %2 is already read from %3</source>
        <translation>%1: nicht übernommen: Gerät %2 wurde bereits aus %3 gelesen</translation>
    </message>
    <message>
        <source>Multicast start port %1 refused: the ports of unit %2 would pass 65535; %3 kept</source>
        <translation>Multicast-Startport %1 abgelehnt: die Ports von Gerät %2 würden 65535 überschreiten; %3 beibehalten</translation>
    </message>
    <message>
        <source>The following unit files of the system could not be applied:</source>
        <translation>Die folgenden Gerätedateien des Systems konnten nicht übernommen werden:</translation>
    </message>
    <message>
        <source>Saving now would drop these units from the system. Nothing was saved.</source>
        <translation>Speichern würde diese Geräte jetzt aus dem System entfernen. Es wurde nichts gespeichert.</translation>
    </message>
    <message>
        <source>Save anyway? The files are moved into the folder &quot;unapplied&quot; of the system.</source>
        <translation>Trotzdem speichern? Die Dateien werden in den Ordner &quot;unapplied&quot; des Systems verschoben.</translation>
    </message>
    <message>
        <source>Leading and trailing white-spaces was removed from system name. </source>
        <translation>Leerzeichen am Anfang und Ende des Systemnamens wurden entfernt. </translation>
    </message>
    <message>
        <source>Enter the same password twice.</source>
        <translation>Zweimal dasselbe Passwort eingeben.</translation>
    </message>
    <message>
        <source>Enter using up to 15 characters. (except %1)</source>
        <translation>Bis zu 15 Zeichen eingeben. (außer %1)</translation>
    </message>
    <message>
        <source>Enter using up to 15 characters.</source>
        <translation>Bis zu 15 Zeichen eingeben.</translation>
    </message>
    <message>
        <source>Cannot create %1: %2</source>
        <translation>%1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Cannot close %1: %2</source>
        <translation>%1 kann nicht geschlossen werden: %2</translation>
    </message>
    <message>
        <source>Cannot set the mode of %1: %2</source>
        <translation>Die Zugriffsrechte von %1 können nicht gesetzt werden: %2</translation>
    </message>
    <message>
        <source>Cannot flush %1: %2</source>
        <translation>%1 kann nicht auf den Datenträger geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Cannot create the folder %1: %2</source>
        <translation>Der Ordner %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Cannot carry over %1: %2</source>
        <translation>%1 kann nicht übernommen werden: %2</translation>
    </message>
    <message>
        <source>Cannot replace %1: %2</source>
        <translation>%1 kann nicht ersetzt werden: %2</translation>
    </message>
    <message>
        <source>Cannot delete %1: %2</source>
        <translation>%1 kann nicht gelöscht werden: %2</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Cannot list %1: %2</source>
        <translation>Der Inhalt von %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Cannot save into %1: %2</source>
        <translation>In %1 kann nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Cannot copy %1: not a regular file</source>
        <translation>%1 kann nicht kopiert werden: keine normale Datei</translation>
    </message>
    <message>
        <source>Cannot read %1: not a regular file</source>
        <translation>%1 kann nicht gelesen werden: keine normale Datei</translation>
    </message>
    <message>
        <source>Cannot read %1: file too large</source>
        <translation>%1 kann nicht gelesen werden: Datei zu groß</translation>
    </message>
    <message>
        <source>Cannot save into %1: not a folder</source>
        <translation>In %1 kann nicht gespeichert werden: kein Ordner</translation>
    </message>
    <message>
        <source>the folder %1 holds the files of another system</source>
        <translation>der Ordner %1 enthält die Dateien eines anderen Systems</translation>
    </message>
    <message>
        <source>The settings file could not be saved.</source>
        <translation>Die Einstellungsdatei konnte nicht gespeichert werden.</translation>
    </message>
</context>
</TS>
