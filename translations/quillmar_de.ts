<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>BatchTargets</name>
    <message>
        <source>The name pattern leaves no file name for it.</source>
        <translation>Das Namensmuster lässt dafür keinen Dateinamen übrig.</translation>
    </message>
    <message>
        <source>It is the source of %1.</source>
        <translation>Diese Datei ist die Quelle von %1.</translation>
    </message>
    <message>
        <source>It receives the result of %1.</source>
        <translation>Diese Datei erhält das Ergebnis von %1.</translation>
    </message>
</context>
<context>
    <name>CommandTable</name>
    <message>
        <source>&amp;Add files ...</source>
        <translation>Dateien &amp;hinzufügen ...</translation>
    </message>
    <message>
        <source>Add image files to list.</source>
        <translation>Bilddateien zur Liste hinzufügen.</translation>
    </message>
    <message>
        <source>Add files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Delete all files</source>
        <translation>Alle Dateien &amp;entfernen</translation>
    </message>
    <message>
        <source>Delete all image files from list.</source>
        <translation>Alle Bilddateien aus der Liste entfernen.</translation>
    </message>
    <message>
        <source>Delete all files</source>
        <translation>Alle Dateien entfernen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Quit the application.</source>
        <translation>Das Programm beenden.</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;Resize all files</source>
        <translation>&amp;Größe aller Dateien ändern</translation>
    </message>
    <message>
        <source>Start to resize all files.</source>
        <translation>Die Größe aller Dateien ändern.</translation>
    </message>
    <message>
        <source>Resize all files</source>
        <translation>Größe aller Dateien ändern</translation>
    </message>
    <message>
        <source>View o&amp;riginal</source>
        <translation>&amp;Original anzeigen</translation>
    </message>
    <message>
        <source>View the original image.</source>
        <translation>Das Originalbild anzeigen.</translation>
    </message>
    <message>
        <source>View original</source>
        <translation>Original anzeigen</translation>
    </message>
    <message>
        <source>Preview &amp;processed</source>
        <translation>Ergebnis-&amp;Vorschau</translation>
    </message>
    <message>
        <source>Preview the processed image.</source>
        <translation>Eine Vorschau des bearbeiteten Bildes anzeigen.</translation>
    </message>
    <message>
        <source>Preview processed</source>
        <translation>Ergebnis-Vorschau</translation>
    </message>
    <message>
        <source>Zoom &amp;in</source>
        <translation>Ver&amp;größern</translation>
    </message>
    <message>
        <source>Zoom in the photo.</source>
        <translation>Das Foto vergrößern.</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom &amp;out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>Zoom out the photo.</source>
        <translation>Das Foto verkleinern.</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>&amp;Actual size</source>
        <translation>&amp;Tatsächliche Größe</translation>
    </message>
    <message>
        <source>Unzoom the photo,actual size.</source>
        <translation>Das Foto in seiner tatsächlichen Größe zeigen.</translation>
    </message>
    <message>
        <source>Actual size</source>
        <translation>Tatsächliche Größe</translation>
    </message>
    <message>
        <source>&amp;Fit view</source>
        <translation>In Ansicht &amp;einpassen</translation>
    </message>
    <message>
        <source>Zoom the photo to fit view.</source>
        <translation>Das Foto in die Ansicht einpassen.</translation>
    </message>
    <message>
        <source>Fit view</source>
        <translation>In Ansicht einpassen</translation>
    </message>
    <message>
        <source>&amp;Smooth zoomed-out view</source>
        <translation>Verkleinerte Ansicht g&amp;lätten</translation>
    </message>
    <message>
        <source>Average the pixels of a zoomed-out photo, so fine detail is shown as it is.</source>
        <translation>Mittelt die Pixel eines verkleinerten Fotos, damit feine Details so erscheinen, wie sie sind.</translation>
    </message>
    <message>
        <source>&amp;ToolBar</source>
        <translation>&amp;Werkzeugleiste</translation>
    </message>
    <message>
        <source>&amp;FileListBar</source>
        <translation>&amp;Dateiliste</translation>
    </message>
    <message>
        <source>&amp;ConfigBar</source>
        <translation>Ein&amp;stellungen</translation>
    </message>
    <message>
        <source>&amp;About ...</source>
        <translation>Ü&amp;ber ...</translation>
    </message>
    <message>
        <source>&amp;Online ...</source>
        <translation>&amp;Online ...</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Resize</source>
        <translation>&amp;Größe ändern</translation>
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
    <name>Export</name>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>Der Ordner %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The original is in %1.</source>
        <translation>Das Original liegt in %1.</translation>
    </message>
</context>
<context>
    <name>FailureReason</name>
    <message>
        <source>The file, or a folder of its path, does not exist.</source>
        <translation>Die Datei oder ein Ordner ihres Pfades existiert nicht.</translation>
    </message>
    <message>
        <source>Permission denied.</source>
        <translation>Zugriff verweigert.</translation>
    </message>
    <message>
        <source>The path names a folder or a device, not a file.</source>
        <translation>Der Pfad bezeichnet einen Ordner oder ein Gerät, keine Datei.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Die Datei ist leer.</translation>
    </message>
    <message>
        <source> or </source>
        <translation> oder </translation>
    </message>
    <message>
        <source>Not a picture in a known format (%1).</source>
        <translation>Kein Bild in einem bekannten Format (%1).</translation>
    </message>
    <message>
        <source>No picture format can be written under this extension (%1).</source>
        <translation>Unter dieser Endung kann kein Bildformat geschrieben werden (%1).</translation>
    </message>
    <message>
        <source>The picture is damaged or incomplete (truncated).</source>
        <translation>Das Bild ist beschädigt oder unvollständig (abgeschnitten).</translation>
    </message>
    <message>
        <source>The picture or the file is too large.</source>
        <translation>Das Bild oder die Datei ist zu groß.</translation>
    </message>
    <message>
        <source>Not enough memory for the picture.</source>
        <translation>Nicht genug Arbeitsspeicher für das Bild.</translation>
    </message>
    <message>
        <source>No space left on the device.</source>
        <translation>Kein Speicherplatz mehr auf dem Gerät.</translation>
    </message>
    <message>
        <source>The filesystem is read-only.</source>
        <translation>Das Dateisystem ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>The file is read-only.</source>
        <translation>Die Datei ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>The picture could not be encoded in the file&apos;s format.</source>
        <translation>Das Bild konnte nicht im Format der Datei kodiert werden.</translation>
    </message>
    <message>
        <source>There is no picture to write.</source>
        <translation>Es gibt kein Bild zum Schreiben.</translation>
    </message>
    <message>
        <source>Another file of this run uses this file.</source>
        <translation>Eine andere Datei dieses Durchlaufs verwendet diese Datei.</translation>
    </message>
    <message>
        <source>The system reported an error:</source>
        <translation>Das System meldete einen Fehler:</translation>
    </message>
</context>
<context>
    <name>NamePattern</name>
    <message>
        <source>The name pattern has a &quot;}&quot; without its &quot;{&quot;.</source>
        <translation>Das Namensmuster enthält ein &quot;}&quot; ohne zugehöriges &quot;{&quot;.</translation>
    </message>
    <message>
        <source>The name pattern has a &quot;{&quot; without its &quot;}&quot;.</source>
        <translation>Das Namensmuster enthält ein &quot;{&quot; ohne zugehöriges &quot;}&quot;.</translation>
    </message>
    <message>
        <source>Unknown name field {%1}: only {n} takes a width, from 1 to 9 ({n:3}).</source>
        <translation>Unbekanntes Namensfeld {%1}: Nur {n} nimmt eine Breite an, von 1 bis 9 ({n:3}).</translation>
    </message>
    <message>
        <source>Unknown name field {%1}. Use {name}, {ext}, {n}, {n:3}, {width}, {height} or {date}.</source>
        <translation>Unbekanntes Namensfeld {%1}. Verwenden Sie {name}, {ext}, {n}, {n:3}, {width}, {height} oder {date}.</translation>
    </message>
    <message>
        <source>Please input a name pattern, such as {name}.</source>
        <translation>Bitte geben Sie ein Namensmuster ein, etwa {name}.</translation>
    </message>
    <message>
        <source>A file name cannot contain &quot;/&quot; or NUL.</source>
        <translation>Ein Dateiname darf weder &quot;/&quot; noch NUL enthalten.</translation>
    </message>
    <message>
        <source>A file name cannot be &quot;.&quot; or &quot;..&quot;.</source>
        <translation>Ein Dateiname darf nicht &quot;.&quot; oder &quot;..&quot; lauten.</translation>
    </message>
</context>
<context>
    <name>Presets</name>
    <message>
        <source>&quot;%1&quot; cannot be a preset&apos;s name (1 to 100 characters, no &quot;/&quot;, not starting with &quot;.&quot;)</source>
        <translation>„%1“ kann nicht der Name einer Voreinstellung sein (1 bis 100 Zeichen, kein &quot;/&quot;, nicht mit &quot;.&quot; am Anfang)</translation>
    </message>
    <message>
        <source>no preset named &quot;%1&quot; in %2</source>
        <translation>keine Voreinstellung namens „%1“ in %2</translation>
    </message>
    <message>
        <source>preset &quot;%1&quot;: %2</source>
        <translation>Voreinstellung „%1“: %2</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>%1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>no preset named &quot;%1&quot;</source>
        <translation>keine Voreinstellung namens „%1“</translation>
    </message>
</context>
<context>
    <name>PresetsMenu</name>
    <message>
        <source>Save preset</source>
        <translation>Voreinstellung speichern</translation>
    </message>
    <message>
        <source>Name of the preset:</source>
        <translation>Name der Voreinstellung:</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Voreinstellungen</translation>
    </message>
    <message>
        <source>&amp;Presets</source>
        <translation>&amp;Voreinstellungen</translation>
    </message>
    <message>
        <source>&amp;Save preset ...</source>
        <translation>Voreinstellung &amp;speichern ...</translation>
    </message>
    <message>
        <source>&amp;Delete preset</source>
        <translation>Voreinstellung &amp;löschen</translation>
    </message>
    <message>
        <source>Delete the preset &quot;%1&quot;?</source>
        <translation>Die Voreinstellung „%1“ löschen?</translation>
    </message>
    <message>
        <source>Replace the preset &quot;%1&quot;?</source>
        <translation>Die Voreinstellung „%1“ ersetzen?</translation>
    </message>
</context>
<context>
    <name>SettingsText</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>unknown setting &quot;%1&quot;</source>
        <translation>unbekannte Einstellung „%1“</translation>
    </message>
    <message>
        <source>%1: cannot take &quot;%2&quot;</source>
        <translation>%1: „%2“ ist kein zulässiger Wert</translation>
    </message>
</context>
<context>
    <name>Trash</name>
    <message>
        <source>Cannot make the Trash folder %1: %2.</source>
        <translation>Der Papierkorb-Ordner %1 kann nicht angelegt werden: %2.</translation>
    </message>
    <message>
        <source>it is not a folder</source>
        <translation>es ist kein Ordner</translation>
    </message>
    <message>
        <source>Cannot move %1 to the Trash: %2.</source>
        <translation>%1 kann nicht in den Papierkorb verschoben werden: %2.</translation>
    </message>
    <message>
        <source>Cannot write into the Trash %1: %2.</source>
        <translation>In den Papierkorb %1 kann nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>Cannot move %1 to the Trash %2: %3.</source>
        <translation>%1 kann nicht in den Papierkorb %2 verschoben werden: %3.</translation>
    </message>
    <message>
        <source>Cannot move %1 to the Trash: no free name for it in %2.</source>
        <translation>%1 kann nicht in den Papierkorb verschoben werden: In %2 ist kein Name mehr frei.</translation>
    </message>
</context>
<context>
    <name>UserMessages</name>
    <message>
        <source>Please input a value between %1 and %2.</source>
        <translation>Bitte geben Sie einen Wert zwischen %1 und %2 ein.</translation>
    </message>
    <message>
        <source>Please input digits.</source>
        <translation>Bitte geben Sie nur Ziffern ein.</translation>
    </message>
    <message>
        <source>Please input a value between 0 and 360.</source>
        <translation>Bitte geben Sie einen Wert zwischen 0 und 360 ein.</translation>
    </message>
    <message>
        <source>Please input a value between 1 and 100.</source>
        <translation>Bitte geben Sie einen Wert zwischen 1 und 100 ein.</translation>
    </message>
    <message>
        <source>Export file error : %1</source>
        <translation>Fehler beim Exportieren der Datei: %1</translation>
    </message>
    <message>
        <source>Load file error : %1</source>
        <translation>Fehler beim Laden der Datei: %1</translation>
    </message>
    <message>
        <source>Cut process error : %1</source>
        <translation>Fehler beim Beschneiden: %1</translation>
    </message>
    <message>
        <source>Flip process error : %1</source>
        <translation>Fehler beim Spiegeln: %1</translation>
    </message>
    <message>
        <source>Resize process error : %1</source>
        <translation>Fehler beim Ändern der Größe: %1</translation>
    </message>
    <message>
        <source>Rotate process error : %1</source>
        <translation>Fehler beim Drehen: %1</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>no such file or folder</source>
        <translation>Datei oder Ordner nicht gefunden</translation>
    </message>
    <message>
        <source> or </source>
        <translation> oder </translation>
    </message>
    <message>
        <source>not an image file (%1)</source>
        <translation>keine Bilddatei (%1)</translation>
    </message>
    <message>
        <source>no image files in this folder</source>
        <translation>keine Bilddateien in diesem Ordner</translation>
    </message>
</context>
</TS>
