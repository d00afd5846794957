<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>BatchNotes</name>
    <message>
        <source>re-encoded: not a whole number of blocks</source>
        <translation>neu kodiert: keine ganze Zahl von Blöcken</translation>
    </message>
</context>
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
    <message>
        <source>%1 is a link to %2, whose name does not say the result&apos;s format; nothing is written through it.</source>
        <translation>%1 ist ein Link auf %2, dessen Name nicht das Format des Ergebnisses nennt; durch ihn wird nichts geschrieben.</translation>
    </message>
    <message>
        <source>The export folder is its own folder and the name stays: it would replace its original.</source>
        <translation>Der Exportordner ist ihr eigener Ordner, und der Name bleibt: Das Ergebnis würde ihr Original ersetzen.</translation>
    </message>
    <message>
        <source>The result of %1 would replace the original: the export folder is the photo&apos;s own folder and the name stays the same. Choose another export folder, a name pattern that changes the name, numbered names for files already there, or overwriting the originals (with the Trash to keep them).</source>
        <translation>Das Ergebnis von %1 würde das Original ersetzen: Der Exportordner ist der eigene Ordner des Fotos, und der Name bleibt gleich. Wählen Sie einen anderen Exportordner, ein Namensmuster, das den Namen ändert, nummerierte Namen für schon vorhandene Dateien oder das Überschreiben der Originale (mit dem Papierkorb, der sie aufbewahrt).</translation>
    </message>
    <message>
        <source>%1 is already there and is not this file&apos;s source</source>
        <translation>%1 ist schon vorhanden und ist nicht die Quelle dieser Datei</translation>
    </message>
    <message>
        <source>No free name is left for it.</source>
        <translation>Für sie ist kein freier Name mehr übrig.</translation>
    </message>
</context>
<context>
    <name>CChildView</name>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>The photo on show, as loaded or as processed.</source>
        <translation>Das angezeigte Foto, wie geladen oder wie bearbeitet.</translation>
    </message>
    <message>
        <source>Preview, horizontal position</source>
        <translation>Vorschau, waagerechte Position</translation>
    </message>
    <message>
        <source>Moves a zoomed photo sideways.</source>
        <translation>Verschiebt ein vergrößertes Foto seitwärts.</translation>
    </message>
    <message>
        <source>Preview, vertical position</source>
        <translation>Vorschau, senkrechte Position</translation>
    </message>
    <message>
        <source>Moves a zoomed photo up and down.</source>
        <translation>Verschiebt ein vergrößertes Foto nach oben und unten.</translation>
    </message>
    <message>
        <source>Preview, no photo</source>
        <translation>Vorschau, kein Foto</translation>
    </message>
    <message>
        <source>No photo is shown: choose a file in the list.</source>
        <translation>Es wird kein Foto angezeigt: Wählen Sie eine Datei in der Liste.</translation>
    </message>
    <message>
        <source>Preview of %1</source>
        <translation>Vorschau von %1</translation>
    </message>
    <message>
        <source>%1, %2 × %3 pixels</source>
        <translation>%1, %2 × %3 Pixel</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>Size of the photo shown</source>
        <translation>Größe des angezeigten Fotos</translation>
    </message>
    <message>
        <source>Size of the result of the current settings</source>
        <translation>Größe des Ergebnisses mit den aktuellen Einstellungen</translation>
    </message>
    <message>
        <source>Zoom level of the preview</source>
        <translation>Zoomstufe der Vorschau</translation>
    </message>
    <message>
        <source>Photo: %1</source>
        <translation>Foto: %1</translation>
    </message>
    <message>
        <source>Result: %1</source>
        <translation>Ergebnis: %1</translation>
    </message>
    <message>
        <source>Result: none</source>
        <translation>Ergebnis: keines</translation>
    </message>
    <message>
        <source>Zoom: %1 %</source>
        <translation>Zoom: %1 %</translation>
    </message>
    <message>
        <source>No operation is chosen: the files would only be saved again.</source>
        <translation>Es ist kein Arbeitsschritt gewählt: Die Dateien würden nur erneut gespeichert.</translation>
    </message>
    <message>
        <source>Quillmar: batch finished</source>
        <translation>Quillmar: Stapel fertig</translation>
    </message>
    <message>
        <source>The export folder &quot;%1&quot; is not a folder.</source>
        <translation>Der Exportordner „%1“ ist kein Ordner.</translation>
    </message>
    <message>
        <source>The export folder &quot;%1&quot; does not exist. Create it?</source>
        <translation>Der Exportordner „%1“ existiert nicht. Soll er angelegt werden?</translation>
    </message>
    <message>
        <source>The export folder &quot;%1&quot; cannot be created.</source>
        <translation>Der Exportordner „%1“ kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The export folder &quot;%1&quot; cannot be written into.</source>
        <translation>In den Exportordner „%1“ kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Remove all %1 files from the list? The files themselves stay where they are.</source>
        <translation>Alle %1 Dateien aus der Liste entfernen? Die Dateien selbst bleiben, wo sie sind.</translation>
    </message>
    <message>
        <source>A batch is running. Stop it after the current file and quit?</source>
        <translation>Ein Stapel läuft. Nach der aktuellen Datei anhalten und beenden?</translation>
    </message>
    <message>
        <source>The remembered settings were not read (%1); the form starts with its defaults.</source>
        <translation>Die gespeicherten Einstellungen wurden nicht gelesen (%1); das Formular beginnt mit den Standardwerten.</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Not enough memory to plan the batch.</source>
        <translation>Nicht genug Arbeitsspeicher, um den Stapel zu planen.</translation>
    </message>
    <message>
        <source>1 original will be replaced and cannot be restored.</source>
        <translation>1 Original wird ersetzt und kann nicht wiederhergestellt werden.</translation>
    </message>
    <message numerus="yes">
        <source>%n originals will be replaced and cannot be restored.</source>
        <translation>
            <numerusform>%n Original wird ersetzt und kann nicht wiederhergestellt werden.</numerusform>
            <numerusform>%n Originale werden ersetzt und können nicht wiederhergestellt werden.</numerusform>
        </translation>
    </message>
    <message>
        <source>1 other file in the photos&apos; folders will be replaced and cannot be restored.</source>
        <translation>1 andere Datei in den Ordnern der Fotos wird ersetzt und kann nicht wiederhergestellt werden.</translation>
    </message>
    <message numerus="yes">
        <source>%n other files in the photos&apos; folders will be replaced and cannot be restored.</source>
        <translation>
            <numerusform>%n andere Datei in den Ordnern der Fotos wird ersetzt und kann nicht wiederhergestellt werden.</numerusform>
            <numerusform>%n andere Dateien in den Ordnern der Fotos werden ersetzt und können nicht wiederhergestellt werden.</numerusform>
        </translation>
    </message>
    <message>
        <source>Planning the batch ...</source>
        <translation>Stapel wird geplant ...</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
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
    <message>
        <source>Fit new photos</source>
        <translation>Neue Fotos einpassen</translation>
    </message>
    <message>
        <source>Show each photo opened fitted to the view.</source>
        <translation>Jedes geöffnete Foto in die Ansicht eingepasst zeigen.</translation>
    </message>
</context>
<context>
    <name>Export</name>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>Der Ordner %1 kann nicht angelegt werden.</translation>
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
    <message>
        <source>Another file took its place after the run was planned; it was not replaced.</source>
        <translation>Eine andere Datei hat nach der Planung des Laufs ihren Platz eingenommen; sie wurde nicht ersetzt.</translation>
    </message>
</context>
<context>
    <name>FileStatus</name>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>GuiMessagePresenter</name>
    <message>
        <source>Do not show further errors in this batch</source>
        <translation>Keine weiteren Fehler in diesem Stapel anzeigen</translation>
    </message>
</context>
<context>
    <name>ImageFileTypes</name>
    <message>
        <source>%1 files(%2)</source>
        <translation>%1-Dateien(%2)</translation>
    </message>
    <message>
        <source>Supported files</source>
        <translation>Unterstützte Dateien</translation>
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
    <name>PathExpansion</name>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1 (%2 paths)</source>
        <translation>%1 (%2 Pfade)</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>nicht gefunden</translation>
    </message>
    <message>
        <source>not an image file</source>
        <translation>keine Bilddatei</translation>
    </message>
    <message>
        <source>no image files in the folder</source>
        <translation>keine Bilddateien im Ordner</translation>
    </message>
    <message>
        <source>Skipped: %1</source>
        <translation>Übersprungen: %1</translation>
    </message>
    <message>
        <source>export folder</source>
        <translation>Exportordner</translation>
    </message>
    <message>
        <source>unreadable folder</source>
        <translation>nicht lesbarer Ordner</translation>
    </message>
    <message>
        <source>link to a folder</source>
        <translation>Verknüpfung auf einen Ordner</translation>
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
    <message>
        <source>preset &quot;%1&quot;, line %2: %3: %4</source>
        <translation>Voreinstellung „%1“, Zeile %2: %3: %4</translation>
    </message>
    <message>
        <source>preset &quot;%1&quot;: %2: %3</source>
        <translation>Voreinstellung „%1“: %2: %3</translation>
    </message>
    <message>
        <source>preset %1: where results go is not taken from presets</source>
        <translation>Voreinstellung %1: Wohin die Ergebnisse gehen, wird nicht aus Voreinstellungen übernommen</translation>
    </message>
    <message>
        <source>preset &quot;%1&quot;, line %2: %3</source>
        <translation>Voreinstellung „%1“, Zeile %2: %3</translation>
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
    <name>SettingsFile</name>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 is larger than %2 KiB: not a settings file</source>
        <translation>%1 ist größer als %2 KiB: keine Einstellungsdatei</translation>
    </message>
    <message>
        <source>%1 is a folder, not a settings file</source>
        <translation>%1 ist ein Ordner, keine Einstellungsdatei</translation>
    </message>
    <message>
        <source>%1 is a device, a pipe or a socket, not a settings file</source>
        <translation>%1 ist ein Gerät, eine Pipe oder ein Socket, keine Einstellungsdatei</translation>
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
    <name>TwConfigPane</name>
    <message>
        <source>ConfigBar</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Settings pane</source>
        <translation>Einstellungsbereich</translation>
    </message>
    <message>
        <source>Float %1</source>
        <translation>%1 lösen</translation>
    </message>
    <message>
        <source>Undocks the pane %1, or docks it again.</source>
        <translation>Löst den Bereich %1 vom Fenster oder dockt ihn wieder an.</translation>
    </message>
    <message>
        <source>Close %1</source>
        <translation>%1 schließen</translation>
    </message>
    <message>
        <source>Hides the pane %1.</source>
        <translation>Blendet den Bereich %1 aus.</translation>
    </message>
</context>
<context>
    <name>TwConfigView</name>
    <message>
        <source>Select Export Folder</source>
        <translation>Exportordner wählen</translation>
    </message>
    <message>
        <source>Flip</source>
        <translation>Spiegeln</translation>
    </message>
    <message>
        <source>Horizontally</source>
        <translation>Waagerecht</translation>
    </message>
    <message>
        <source>Vertically</source>
        <translation>Senkrecht</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Drehen</translation>
    </message>
    <message>
        <source>Clockwise</source>
        <translation>Im Uhrzeigersinn</translation>
    </message>
    <message>
        <source>CounterClockwise</source>
        <translation>Gegen den Uhrzeigersinn</translation>
    </message>
    <message>
        <source>By Pixel</source>
        <translation>In Pixeln</translation>
    </message>
    <message>
        <source>By Percentage</source>
        <translation>In Prozent</translation>
    </message>
    <message>
        <source>Overwrite old file</source>
        <translation>Alte Datei überschreiben</translation>
    </message>
    <message>
        <source>Export to other folder</source>
        <translation>In anderen Ordner exportieren</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Beschneiden</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>Größe ändern</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Smooth (anti-aliased)</source>
        <translation>Glatt (geglättet)</translation>
    </message>
    <message>
        <source>Save as:</source>
        <translation>Speichern als:</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Qualität:</translation>
    </message>
    <message>
        <source>Same as source</source>
        <translation>Wie die Quelle</translation>
    </message>
    <message>
        <source>PNG:</source>
        <translation>PNG:</translation>
    </message>
    <message>
        <source>TIFF:</source>
        <translation>TIFF:</translation>
    </message>
    <message>
        <source>Lossless when possible</source>
        <translation>Verlustfrei, wenn möglich</translation>
    </message>
    <message>
        <source>Metadata:</source>
        <translation>Metadaten:</translation>
    </message>
    <message>
        <source>Only shrink</source>
        <translation>Nur verkleinern</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Width / height</source>
        <translation>Breite / Höhe</translation>
    </message>
    <message>
        <source>Long edge</source>
        <translation>Lange Seite</translation>
    </message>
    <message>
        <source>Short edge</source>
        <translation>Kurze Seite</translation>
    </message>
    <message>
        <source>Fit within W x H</source>
        <translation>Einpassen in B x H</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Schnell</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Smallest</source>
        <translation>Am kleinsten</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Keep all</source>
        <translation>Alle behalten</translation>
    </message>
    <message>
        <source>Remove location</source>
        <translation>Ort entfernen</translation>
    </message>
    <message>
        <source>Remove all but the colour profile</source>
        <translation>Alles außer dem Farbprofil entfernen</translation>
    </message>
    <message>
        <source>Cut left</source>
        <translation>Links beschneiden</translation>
    </message>
    <message>
        <source>Cut right</source>
        <translation>Rechts beschneiden</translation>
    </message>
    <message>
        <source>Cut top</source>
        <translation>Oben beschneiden</translation>
    </message>
    <message>
        <source>Cut bottom</source>
        <translation>Unten beschneiden</translation>
    </message>
    <message>
        <source>Resize width</source>
        <translation>Breite ändern</translation>
    </message>
    <message>
        <source>Resize height</source>
        <translation>Höhe ändern</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>The operations applied to the preview and to every file of a batch.</source>
        <translation>Die Arbeitsschritte für die Vorschau und für jede Datei eines Stapels.</translation>
    </message>
    <message>
        <source>Mirror the photo.</source>
        <translation>Das Foto spiegeln.</translation>
    </message>
    <message>
        <source>Turn the photo by any angle.</source>
        <translation>Das Foto um einen beliebigen Winkel drehen.</translation>
    </message>
    <message>
        <source>Cut margins away, by pixels or by percent.</source>
        <translation>Ränder abschneiden, in Pixeln oder in Prozent.</translation>
    </message>
    <message>
        <source>Give the photo a new size.</source>
        <translation>Dem Foto eine neue Größe geben.</translation>
    </message>
    <message>
        <source>Where and how the results are written.</source>
        <translation>Wohin und wie die Ergebnisse geschrieben werden.</translation>
    </message>
    <message>
        <source>Mirror the photo: horizontally, vertically or both.</source>
        <translation>Das Foto spiegeln: waagerecht, senkrecht oder beides.</translation>
    </message>
    <message>
        <source>Flip horizontally</source>
        <translation>Waagerecht spiegeln</translation>
    </message>
    <message>
        <source>Mirror the photo left to right.</source>
        <translation>Das Foto von links nach rechts spiegeln.</translation>
    </message>
    <message>
        <source>Flip vertically</source>
        <translation>Senkrecht spiegeln</translation>
    </message>
    <message>
        <source>Mirror the photo top to bottom.</source>
        <translation>Das Foto von oben nach unten spiegeln.</translation>
    </message>
    <message>
        <source>Turn the photo by the angle below.</source>
        <translation>Das Foto um den Winkel darunter drehen.</translation>
    </message>
    <message>
        <source>Rotate clockwise</source>
        <translation>Im Uhrzeigersinn drehen</translation>
    </message>
    <message>
        <source>Turn the photo clockwise.</source>
        <translation>Das Foto im Uhrzeigersinn drehen.</translation>
    </message>
    <message>
        <source>Rotate counter-clockwise</source>
        <translation>Gegen den Uhrzeigersinn drehen</translation>
    </message>
    <message>
        <source>Turn the photo counter-clockwise.</source>
        <translation>Das Foto gegen den Uhrzeigersinn drehen.</translation>
    </message>
    <message>
        <source>Rotation angle</source>
        <translation>Drehwinkel</translation>
    </message>
    <message>
        <source>The angle in degrees, 0 to 360: type it, or choose 0, 90, 180 or 270.</source>
        <translation>Der Winkel in Grad, 0 bis 360: Tippen Sie ihn ein, oder wählen Sie 0, 90, 180 oder 270.</translation>
    </message>
    <message>
        <source>Rotation angle in degrees</source>
        <translation>Drehwinkel in Grad</translation>
    </message>
    <message>
        <source>Cut a margin away on the left side.</source>
        <translation>Einen Rand auf der linken Seite abschneiden.</translation>
    </message>
    <message>
        <source>Count the left margin in pixels.</source>
        <translation>Den linken Rand in Pixeln angeben.</translation>
    </message>
    <message>
        <source>Count the left margin in percent of the width.</source>
        <translation>Den linken Rand in Prozent der Breite angeben.</translation>
    </message>
    <message>
        <source>Cut a margin away on the right side.</source>
        <translation>Einen Rand auf der rechten Seite abschneiden.</translation>
    </message>
    <message>
        <source>Count the right margin in pixels.</source>
        <translation>Den rechten Rand in Pixeln angeben.</translation>
    </message>
    <message>
        <source>Count the right margin in percent of the width.</source>
        <translation>Den rechten Rand in Prozent der Breite angeben.</translation>
    </message>
    <message>
        <source>Cut a margin away at the top.</source>
        <translation>Oben einen Rand abschneiden.</translation>
    </message>
    <message>
        <source>Count the top margin in pixels.</source>
        <translation>Den oberen Rand in Pixeln angeben.</translation>
    </message>
    <message>
        <source>Count the top margin in percent of the height.</source>
        <translation>Den oberen Rand in Prozent der Höhe angeben.</translation>
    </message>
    <message>
        <source>Cut a margin away at the bottom.</source>
        <translation>Unten einen Rand abschneiden.</translation>
    </message>
    <message>
        <source>Count the bottom margin in pixels.</source>
        <translation>Den unteren Rand in Pixeln angeben.</translation>
    </message>
    <message>
        <source>Count the bottom margin in percent of the height.</source>
        <translation>Den unteren Rand in Prozent der Höhe angeben.</translation>
    </message>
    <message>
        <source>Give the photo a new width.</source>
        <translation>Dem Foto eine neue Breite geben.</translation>
    </message>
    <message>
        <source>Give the new width in pixels.</source>
        <translation>Die neue Breite in Pixeln angeben.</translation>
    </message>
    <message>
        <source>Give the new width in percent of the photo&apos;s width.</source>
        <translation>Die neue Breite in Prozent der Breite des Fotos angeben.</translation>
    </message>
    <message>
        <source>Give the photo a new height.</source>
        <translation>Dem Foto eine neue Höhe geben.</translation>
    </message>
    <message>
        <source>Give the new height in pixels.</source>
        <translation>Die neue Höhe in Pixeln angeben.</translation>
    </message>
    <message>
        <source>Give the new height in percent of the photo&apos;s height.</source>
        <translation>Die neue Höhe in Prozent der Höhe des Fotos angeben.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Resize with a filter that averages every pixel under each new pixel, so fine detail (fences, fabrics, foliage) does not turn into false patterns when shrinking. Slower than the plain resize.</source>
        <translation>Mit einem Filter skalieren, der alle Pixel unter jedem neuen Pixel mittelt, damit feine Details (Zäune, Stoffe, Laub) beim Verkleinern keine falschen Muster bilden. Langsamer als die einfache Größenänderung.</translation>
    </message>
    <message>
        <source>Resize mode</source>
        <translation>Art der Größenänderung</translation>
    </message>
    <message>
        <source>Width / height: each side by its own value. Long edge, Short edge: that side becomes the Width value in pixels, the other follows. Fit within W x H: the picture keeps its ratio and fits inside Width x Height pixels.</source>
        <translation>Breite / Höhe: jede Seite nach ihrem eigenen Wert. Lange Seite, Kurze Seite: diese Seite erhält den Wert von Breite in Pixeln, die andere folgt. Einpassen in B x H: das Bild behält sein Seitenverhältnis und passt in Breite x Höhe Pixel.</translation>
    </message>
    <message>
        <source>A picture already small enough keeps its size: it is never enlarged, and a file with nothing else to do is copied as it is.</source>
        <translation>Ein Bild, das schon klein genug ist, behält seine Größe: Es wird nie vergrößert, und eine Datei ohne weitere Arbeitsschritte wird unverändert kopiert.</translation>
    </message>
    <message>
        <source>Resize result</source>
        <translation>Ergebnis der Größenänderung</translation>
    </message>
    <message>
        <source>What the resize makes of the photo on show.</source>
        <translation>Was die Größenänderung aus dem angezeigten Foto macht.</translation>
    </message>
    <message>
        <source>Write each result over its source file.</source>
        <translation>Jedes Ergebnis über seine Quelldatei schreiben.</translation>
    </message>
    <message>
        <source>Write each result into the folder below, under the name below.</source>
        <translation>Jedes Ergebnis in den Ordner darunter schreiben, unter dem Namen darunter.</translation>
    </message>
    <message>
        <source>Export folder</source>
        <translation>Exportordner</translation>
    </message>
    <message>
        <source>The folder the results are written into: type it, or choose it with &quot;...&quot;.</source>
        <translation>Der Ordner, in den die Ergebnisse geschrieben werden: Tippen Sie ihn ein, oder wählen Sie ihn mit „...“.</translation>
    </message>
    <message>
        <source>Choose export folder</source>
        <translation>Exportordner wählen</translation>
    </message>
    <message>
        <source>Choose the folder the results are written into.</source>
        <translation>Den Ordner wählen, in den die Ergebnisse geschrieben werden.</translation>
    </message>
    <message>
        <source>Name of exported files</source>
        <translation>Name der exportierten Dateien</translation>
    </message>
    <message>
        <source>Name of each exported file, before its extension: {name} the source&apos;s name, {ext} its extension, {n} the position in the run ({n:3} zero-padded), {width} {height} the result&apos;s size, {date} the capture date. Files added with their folder keep their subfolders in the export folder.</source>
        <translation>Name jeder exportierten Datei vor ihrer Endung: {name} der Name der Quelle, {ext} ihre Endung, {n} die Position im Lauf ({n:3} mit führenden Nullen), {width} {height} die Größe des Ergebnisses, {date} das Aufnahmedatum. Mit ihrem Ordner hinzugefügte Dateien behalten im Exportordner ihre Unterordner.</translation>
    </message>
    <message>
        <source>Metadata to keep</source>
        <translation>Zu behaltende Metadaten</translation>
    </message>
    <message>
        <source>Which of the source&apos;s metadata (EXIF, XMP, IPTC, colour profile) the results keep.</source>
        <translation>Welche Metadaten der Quelle (EXIF, XMP, IPTC, Farbprofil) die Ergebnisse behalten.</translation>
    </message>
    <message>
        <source>Save as format</source>
        <translation>Speicherformat</translation>
    </message>
    <message>
        <source>The format of the results: each source&apos;s own, or one for all.</source>
        <translation>Das Format der Ergebnisse: das jeder Quelle oder eines für alle.</translation>
    </message>
    <message>
        <source>JPEG colour subsampling</source>
        <translation>JPEG-Farbunterabtastung</translation>
    </message>
    <message>
        <source>4:2:0 halves the colour resolution for smaller files; 4:4:4 keeps it whole.</source>
        <translation>4:2:0 halbiert die Farbauflösung für kleinere Dateien; 4:4:4 behält sie ganz.</translation>
    </message>
    <message>
        <source>JPEG quality same as source</source>
        <translation>JPEG-Qualität wie die Quelle</translation>
    </message>
    <message>
        <source>Save a JPEG with the quality its source was saved with, when it can be told.</source>
        <translation>Ein JPEG mit der Qualität seiner Quelle speichern, wenn sie sich ermitteln lässt.</translation>
    </message>
    <message>
        <source>Turn, mirror and cut a JPEG without decoding it again when the result allows it, so no quality is lost.</source>
        <translation>Ein JPEG ohne erneutes Dekodieren drehen, spiegeln und beschneiden, wenn das Ergebnis es erlaubt, damit keine Qualität verloren geht.</translation>
    </message>
    <message>
        <source>PNG compression</source>
        <translation>PNG-Kompression</translation>
    </message>
    <message>
        <source>How hard PNG files are compressed: faster or smaller; the pictures are the same.</source>
        <translation>Wie stark PNG-Dateien komprimiert werden: schneller oder kleiner; die Bilder sind dieselben.</translation>
    </message>
    <message>
        <source>TIFF compression</source>
        <translation>TIFF-Kompression</translation>
    </message>
    <message>
        <source>How TIFF files are compressed; every choice keeps the picture exactly.</source>
        <translation>Wie TIFF-Dateien komprimiert werden; jede Wahl erhält das Bild exakt.</translation>
    </message>
    <message>
        <source>%1, picture</source>
        <translation>%1, Bild</translation>
    </message>
    <message>
        <source>The picture beside %1.</source>
        <translation>Das Bild neben %1.</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>by pixel</source>
        <translation>in Pixeln</translation>
    </message>
    <message>
        <source>by percentage</source>
        <translation>in Prozent</translation>
    </message>
    <message>
        <source>In pixels, 0 to %1. The Up and Down keys step it.</source>
        <translation>In Pixeln, 0 bis %1. Die Pfeiltasten nach oben und unten ändern den Wert schrittweise.</translation>
    </message>
    <message>
        <source>In percent, 0 to %1. The Up and Down keys step it.</source>
        <translation>In Prozent, 0 bis %1. Die Pfeiltasten nach oben und unten ändern den Wert schrittweise.</translation>
    </message>
    <message>
        <source>%1 x %2 -&gt; %3 x %4</source>
        <translation>%1 x %2 -&gt; %3 x %4</translation>
    </message>
    <message>
        <source>, ratio kept</source>
        <translation>, Seitenverhältnis erhalten</translation>
    </message>
    <message>
        <source>, ratio %1 -&gt; %2</source>
        <translation>, Seitenverhältnis %1 -&gt; %2</translation>
    </message>
    <message>
        <source>Lossless</source>
        <translation>Verlustfrei</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>Quality of JPEG, WebP and AVIF results, 1 to 100: higher keeps more detail in larger files. Each format keeps its own. The Up and Down keys step it.</source>
        <translation>Qualität von JPEG-, WebP- und AVIF-Ergebnissen, 1 bis 100: Höhere Werte behalten mehr Details in größeren Dateien. Jedes Format behält seinen eigenen Wert. Die Pfeiltasten nach oben und unten ändern ihn schrittweise.</translation>
    </message>
    <message>
        <source>WebP lossless</source>
        <translation>WebP verlustfrei</translation>
    </message>
    <message>
        <source>Save WebP results without loss: larger files, the picture kept exactly.</source>
        <translation>WebP-Ergebnisse verlustfrei speichern: größere Dateien, das Bild bleibt exakt erhalten.</translation>
    </message>
    <message>
        <source>Move replaced files to the Trash</source>
        <translation>Ersetzte Dateien in den Papierkorb verschieben</translation>
    </message>
    <message>
        <source>If a file is there:</source>
        <translation>Falls Datei vorhanden:</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Keep it, report an error</source>
        <translation>Behalten, Fehler melden</translation>
    </message>
    <message>
        <source>Keep both, number the new one</source>
        <translation>Beide behalten, neue nummerieren</translation>
    </message>
    <message>
        <source>Replace it</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Before a result replaces a file (its original, or a file already at its name), move that file to the Trash, where the desktop can restore it. In both modes.</source>
        <translation>Bevor ein Ergebnis eine Datei ersetzt (sein Original oder eine Datei, die schon unter seinem Namen liegt), diese Datei in den Papierkorb verschieben, aus dem der Desktop sie wiederherstellen kann. In beiden Modi.</translation>
    </message>
    <message>
        <source>If a file is there</source>
        <translation>Falls Datei vorhanden</translation>
    </message>
    <message>
        <source>When another file already has a result&apos;s name. Automatic: in a folder of photos being processed it is kept and that photo reported as an error; in an export folder holding none of them, earlier results are replaced. Keep it: never replaced, the photo reported as an error. Keep both: the result takes a free name, such as IMG_0005-1.jpg. Replace it: replaced (to the Trash first when that is ticked). Another photo of the run is never replaced.</source>
        <translation>Wenn schon eine andere Datei den Namen eines Ergebnisses trägt. Automatisch: In einem Ordner mit Fotos, die bearbeitet werden, bleibt sie erhalten, und das Foto wird als Fehler gemeldet; in einem Exportordner ohne solche Fotos werden frühere Ergebnisse ersetzt. Behalten: nie ersetzt, das Foto wird als Fehler gemeldet. Beide behalten: Das Ergebnis erhält einen freien Namen, etwa IMG_0005-1.jpg. Ersetzen: wird ersetzt (zuvor in den Papierkorb, wenn das angekreuzt ist). Ein anderes Foto des Laufs wird nie ersetzt.</translation>
    </message>
    <message>
        <source>%1 px</source>
        <translation>%1 px</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>%1: no picture</source>
        <translation>%1: kein Bild</translation>
    </message>
    <message>
        <source>%1: beyond the limit</source>
        <translation>%1: über der Grenze</translation>
    </message>
    <message>
        <source>%1 = %2 x %3 px</source>
        <translation>%1 = %2 x %3 px</translation>
    </message>
    <message>
        <source>%1, no picture</source>
        <translation>%1, kein Bild</translation>
    </message>
    <message>
        <source>%1, beyond the limit</source>
        <translation>%1, über der Grenze</translation>
    </message>
</context>
<context>
    <name>TwFileListPane</name>
    <message>
        <source>File list pane</source>
        <translation>Dateilistenbereich</translation>
    </message>
    <message>
        <source>FileListBar</source>
        <translation>Dateiliste</translation>
    </message>
</context>
<context>
    <name>TwFileListView</name>
    <message>
        <source>Add Files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>File list</source>
        <translation>Dateiliste</translation>
    </message>
    <message>
        <source>The files a batch works on, with their type and status.</source>
        <translation>Die Dateien, die ein Stapel bearbeitet, mit Typ und Status.</translation>
    </message>
    <message>
        <source>File list columns</source>
        <translation>Spalten der Dateiliste</translation>
    </message>
    <message>
        <source>File list, horizontal position</source>
        <translation>Dateiliste, waagerechte Position</translation>
    </message>
    <message>
        <source>Moves the list&apos;s columns sideways.</source>
        <translation>Verschiebt die Spalten der Liste seitwärts.</translation>
    </message>
    <message>
        <source>File list, vertical position</source>
        <translation>Dateiliste, senkrechte Position</translation>
    </message>
    <message>
        <source>Moves through a long list of files.</source>
        <translation>Blättert durch eine lange Dateiliste.</translation>
    </message>
    <message>
        <source>The columns of the file list.</source>
        <translation>Die Spalten der Dateiliste.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>1 file added</source>
        <translation>1 Datei hinzugefügt</translation>
    </message>
    <message>
        <source>%1 files added</source>
        <translation>%1 Dateien hinzugefügt</translation>
    </message>
    <message>
        <source>, %1 listed already</source>
        <translation>, %1 bereits in der Liste</translation>
    </message>
    <message>
        <source>&amp;Resize selected files</source>
        <translation>&amp;Größe der gewählten Dateien ändern</translation>
    </message>
    <message>
        <source>&amp;Add Files ...</source>
        <translation>Dateien &amp;hinzufügen ...</translation>
    </message>
    <message>
        <source>&amp;Delete selected Files</source>
        <translation>Gewählte Dateien &amp;entfernen</translation>
    </message>
</context>
<context>
    <name>TwProgressDlg</name>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>How much of the work is done.</source>
        <translation>Wie viel der Arbeit erledigt ist.</translation>
    </message>
    <message>
        <source>Current file</source>
        <translation>Aktuelle Datei</translation>
    </message>
    <message>
        <source>The file being worked on.</source>
        <translation>Die Datei, die gerade bearbeitet wird.</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Stop the batch after the current file</source>
        <translation>Den Stapel nach der aktuellen Datei anhalten</translation>
    </message>
    <message>
        <source>Stop after the current file</source>
        <translation>Nach der aktuellen Datei anhalten</translation>
    </message>
    <message>
        <source>Press Esc to stop the batch before the next file.</source>
        <translation>Esc drücken, um den Stapel vor der nächsten Datei anzuhalten.</translation>
    </message>
</context>
<context>
    <name>TwUpDown</name>
    <message>
        <source>%1, up and down</source>
        <translation>%1, auf und ab</translation>
    </message>
    <message>
        <source>Steps %1 by one.</source>
        <translation>Ändert %1 um eins.</translation>
    </message>
    <message>
        <source>Increase %1</source>
        <translation>%1 erhöhen</translation>
    </message>
    <message>
        <source>Adds one to %1.</source>
        <translation>Erhöht %1 um eins.</translation>
    </message>
    <message>
        <source>Decrease %1</source>
        <translation>%1 verringern</translation>
    </message>
    <message>
        <source>Takes one from %1.</source>
        <translation>Verringert %1 um eins.</translation>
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
    <message>
        <source>the margins leave nothing of the picture</source>
        <translation>die Ränder lassen nichts vom Bild übrig</translation>
    </message>
</context>
<context>
    <name>WorkRunner</name>
    <message>
        <source>%1 files: %2 OK, %3 errors, %4 s</source>
        <translation>%1 Dateien: %2 OK, %3 Fehler, %4 s</translation>
    </message>
    <message>
        <source>, %1 not done (stopped)</source>
        <translation>, %1 nicht bearbeitet (angehalten)</translation>
    </message>
    <message>
        <source>; 1 original moved to the Trash.</source>
        <translation>; 1 Original in den Papierkorb verschoben.</translation>
    </message>
    <message>
        <source>; %1 originals moved to the Trash.</source>
        <translation>; %1 Originale in den Papierkorb verschoben.</translation>
    </message>
    <message>
        <source>Batch not started, no file touched: %1</source>
        <translation>Stapel nicht begonnen, keine Datei verändert: %1</translation>
    </message>
    <message>
        <source>1 replaced file moved to the Trash.</source>
        <translation>1 ersetzte Datei in den Papierkorb verschoben.</translation>
    </message>
    <message numerus="yes">
        <source>%n replaced files moved to the Trash.</source>
        <translation>
            <numerusform>%n ersetzte Datei in den Papierkorb verschoben.</numerusform>
            <numerusform>%n ersetzte Dateien in den Papierkorb verschoben.</numerusform>
        </translation>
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
    <message>
        <source>the export folder, not read</source>
        <translation>der Exportordner, nicht gelesen</translation>
    </message>
    <message>
        <source>folder cannot be read</source>
        <translation>Ordner kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>link to a folder, not followed</source>
        <translation>Verknüpfung auf einen Ordner, nicht gefolgt</translation>
    </message>
</context>
</TS>
