<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" sourcelanguage="en">
<context>
    <name>BatchNotes</name>
    <message>
        <source>re-encoded: not a whole number of blocks</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BatchTargets</name>
    <message>
        <source>The name pattern leaves no file name for it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is the source of %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It receives the result of %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a link to %2, whose name does not say the result&apos;s format; nothing is written through it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The export folder is its own folder and the name stays: it would replace its original.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The result of %1 would replace the original: the export folder is the photo&apos;s own folder and the name stays the same. Choose another export folder, a name pattern that changes the name, numbered names for files already there, or overwriting the originals (with the Trash to keep them).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is already there and is not this file&apos;s source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No free name is left for it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CChildView</name>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The photo on show, as loaded or as processed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview, horizontal position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moves a zoomed photo sideways.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview, vertical position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moves a zoomed photo up and down.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview, no photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No photo is shown: choose a file in the list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2 × %3 pixels</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>Size of the photo shown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size of the result of the current settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom level of the preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photo: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Result: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Result: none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom: %1 %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No operation is chosen: the files would only be saved again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillmar: batch finished</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The export folder &quot;%1&quot; is not a folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The export folder &quot;%1&quot; does not exist. Create it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The export folder &quot;%1&quot; cannot be created.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The export folder &quot;%1&quot; cannot be written into.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove all %1 files from the list? The files themselves stay where they are.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A batch is running. Stop it after the current file and quit?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The remembered settings were not read (%1); the form starts with its defaults.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not enough memory to plan the batch.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 original will be replaced and cannot be restored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n originals will be replaced and cannot be restored.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>1 other file in the photos&apos; folders will be replaced and cannot be restored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n other files in the photos&apos; folders will be replaced and cannot be restored.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Planning the batch ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandTable</name>
    <message>
        <source>&amp;Add files ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add image files to list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete all files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete all image files from list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete all files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit the application.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Resize all files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start to resize all files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resize all files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View o&amp;riginal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View the original image.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View original</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview &amp;processed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview the processed image.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview processed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom &amp;in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom in the photo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom &amp;out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom out the photo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Actual size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unzoom the photo,actual size.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actual size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Fit view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom the photo to fit view.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Smooth zoomed-out view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Average the pixels of a zoomed-out photo, so fine detail is shown as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;ToolBar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;FileListBar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;ConfigBar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Online ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Resize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit new photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show each photo opened fitted to the view.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Export</name>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FailureReason</name>
    <message>
        <source>The file, or a folder of its path, does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permission denied.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The path names a folder or a device, not a file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> or </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a picture in a known format (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No picture format can be written under this extension (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture is damaged or incomplete (truncated).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture or the file is too large.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not enough memory for the picture.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No space left on the device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The filesystem is read-only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is read-only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture could not be encoded in the file&apos;s format.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no picture to write.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another file of this run uses this file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system reported an error:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another file took its place after the run was planned; it was not replaced.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileStatus</name>
    <message>
        <source>Ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GuiMessagePresenter</name>
    <message>
        <source>Do not show further errors in this batch</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImageFileTypes</name>
    <message>
        <source>%1 files(%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supported files</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NamePattern</name>
    <message>
        <source>The name pattern has a &quot;}&quot; without its &quot;{&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name pattern has a &quot;{&quot; without its &quot;}&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown name field {%1}: only {n} takes a width, from 1 to 9 ({n:3}).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown name field {%1}. Use {name}, {ext}, {n}, {n:3}, {width}, {height} or {date}.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please input a name pattern, such as {name}.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A file name cannot contain &quot;/&quot; or NUL.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A file name cannot be &quot;.&quot; or &quot;..&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PathExpansion</name>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2 paths)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not an image file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no image files in the folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipped: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>export folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unreadable folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>link to a folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Presets</name>
    <message>
        <source>&quot;%1&quot; cannot be a preset&apos;s name (1 to 100 characters, no &quot;/&quot;, not starting with &quot;.&quot;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no preset named &quot;%1&quot; in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>preset &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no preset named &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>preset &quot;%1&quot;, line %2: %3: %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>preset &quot;%1&quot;: %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>preset %1: where results go is not taken from presets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>preset &quot;%1&quot;, line %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PresetsMenu</name>
    <message>
        <source>Save preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name of the preset:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Presets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Presets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save preset ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the preset &quot;%1&quot;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace the preset &quot;%1&quot;?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>cannot read %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is larger than %2 KiB: not a settings file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a folder, not a settings file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a device, a pipe or a socket, not a settings file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsText</name>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown setting &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: cannot take &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Trash</name>
    <message>
        <source>Cannot make the Trash folder %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot move %1 to the Trash: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write into the Trash %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot move %1 to the Trash %2: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot move %1 to the Trash: no free name for it in %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TwConfigPane</name>
    <message>
        <source>ConfigBar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings pane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Float %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undocks the pane %1, or docks it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hides the pane %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TwConfigView</name>
    <message>
        <source>Select Export Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontally</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clockwise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CounterClockwise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By Percentage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overwrite old file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export to other folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smooth (anti-aliased)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Same as source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIFF:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lossless when possible</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metadata:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only shrink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width / height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Long edge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Short edge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit within W x H</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smallest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove all but the colour profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut bottom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resize width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resize height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The operations applied to the preview and to every file of a batch.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mirror the photo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn the photo by any angle.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut margins away, by pixels or by percent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Give the photo a new size.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Where and how the results are written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mirror the photo: horizontally, vertically or both.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flip horizontally</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mirror the photo left to right.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flip vertically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mirror the photo top to bottom.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn the photo by the angle below.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotate clockwise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn the photo clockwise.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotate counter-clockwise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn the photo counter-clockwise.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotation angle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The angle in degrees, 0 to 360: type it, or choose 0, 90, 180 or 270.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotation angle in degrees</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut a margin away on the left side.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Count the left margin in pixels.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Count the left margin in percent of the width.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut a margin away on the right side.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Count the right margin in pixels.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Count the right margin in percent of the width.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut a margin away at the top.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Count the top margin in pixels.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Count the top margin in percent of the height.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut a margin away at the bottom.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Count the bottom margin in pixels.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Count the bottom margin in percent of the height.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Give the photo a new width.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Give the new width in pixels.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Give the new width in percent of the photo&apos;s width.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Give the photo a new height.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Give the new height in pixels.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Give the new height in percent of the photo&apos;s height.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resize with a filter that averages every pixel under each new pixel, so fine detail (fences, fabrics, foliage) does not turn into false patterns when shrinking. Slower than the plain resize.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resize mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width / height: each side by its own value. Long edge, Short edge: that side becomes the Width value in pixels, the other follows. Fit within W x H: the picture keeps its ratio and fits inside Width x Height pixels.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A picture already small enough keeps its size: it is never enlarged, and a file with nothing else to do is copied as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resize result</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What the resize makes of the photo on show.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write each result over its source file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write each result into the folder below, under the name below.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder the results are written into: type it, or choose it with &quot;...&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose export folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the folder the results are written into.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name of exported files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name of each exported file, before its extension: {name} the source&apos;s name, {ext} its extension, {n} the position in the run ({n:3} zero-padded), {width} {height} the result&apos;s size, {date} the capture date. Files added with their folder keep their subfolders in the export folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metadata to keep</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Which of the source&apos;s metadata (EXIF, XMP, IPTC, colour profile) the results keep.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The format of the results: each source&apos;s own, or one for all.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG colour subsampling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4:2:0 halves the colour resolution for smaller files; 4:4:4 keeps it whole.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG quality same as source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save a JPEG with the quality its source was saved with, when it can be told.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn, mirror and cut a JPEG without decoding it again when the result allows it, so no quality is lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG compression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How hard PNG files are compressed: faster or smaller; the pictures are the same.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIFF compression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How TIFF files are compressed; every choice keeps the picture exactly.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture beside %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>by pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>by percentage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In pixels, 0 to %1. The Up and Down keys step it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In percent, 0 to %1. The Up and Down keys step it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 x %2 -&gt; %3 x %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, ratio kept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, ratio %1 -&gt; %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lossless</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quality</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quality of JPEG, WebP and AVIF results, 1 to 100: higher keeps more detail in larger files. Each format keeps its own. The Up and Down keys step it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WebP lossless</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save WebP results without loss: larger files, the picture kept exactly.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move replaced files to the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If a file is there:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep it, report an error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep both, number the new one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Before a result replaces a file (its original, or a file already at its name), move that file to the Trash, where the desktop can restore it. In both modes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If a file is there</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When another file already has a result&apos;s name. Automatic: in a folder of photos being processed it is kept and that photo reported as an error; in an export folder holding none of them, earlier results are replaced. Keep it: never replaced, the photo reported as an error. Keep both: the result takes a free name, such as IMG_0005-1.jpg. Replace it: replaced (to the Trash first when that is ticked). Another photo of the run is never replaced.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: no picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: beyond the limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 = %2 x %3 px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, no picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, beyond the limit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TwFileListPane</name>
    <message>
        <source>File list pane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FileListBar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TwFileListView</name>
    <message>
        <source>Add Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The files a batch works on, with their type and status.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File list columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File list, horizontal position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moves the list&apos;s columns sideways.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File list, vertical position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moves through a long list of files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The columns of the file list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 file added</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 files added</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, %1 listed already</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Resize selected files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add Files ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete selected Files</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TwProgressDlg</name>
    <message>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How much of the work is done.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file being worked on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Esc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop the batch after the current file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop after the current file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press Esc to stop the batch before the next file.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TwUpDown</name>
    <message>
        <source>%1, up and down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Steps %1 by one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Increase %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adds one to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decrease %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Takes one from %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserMessages</name>
    <message>
        <source>Please input a value between %1 and %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please input digits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please input a value between 0 and 360.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please input a value between 1 and 100.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export file error : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load file error : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut process error : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flip process error : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resize process error : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotate process error : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the margins leave nothing of the picture</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WorkRunner</name>
    <message>
        <source>%1 files: %2 OK, %3 errors, %4 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, %1 not done (stopped)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; 1 original moved to the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; %1 originals moved to the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Batch not started, no file touched: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 replaced file moved to the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n replaced files moved to the Trash.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>no such file or folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> or </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not an image file (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no image files in this folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the export folder, not read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>folder cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>link to a folder, not followed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
