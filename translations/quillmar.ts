<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" sourcelanguage="en">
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
</context>
<context>
    <name>Export</name>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The original is in %1.</source>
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
</context>
</TS>
