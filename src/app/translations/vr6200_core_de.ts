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
</context>
</TS>
