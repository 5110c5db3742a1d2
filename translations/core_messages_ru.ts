<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>CoreMessage</name>
    <message>
        <source>{context}: {detail}</source>
        <extracomment>What was being done, then why it failed.</extracomment>
        <translation>{context}: {detail}</translation>
    </message>
    <message>
        <source>{file}: not a file</source>
        <translation>{file}: это не файл</translation>
    </message>
    <message>
        <source>no such file or folder</source>
        <extracomment>The reasons the system gives for a failure; each fills the {detail} of a sentence that says what failed (&quot;db.dat: cannot open: {detail}&quot;).</extracomment>
        <translation>нет такого файла или папки</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>доступ запрещён</translation>
    </message>
    <message>
        <source>operation not permitted</source>
        <translation>действие не разрешено</translation>
    </message>
    <message>
        <source>no space left on the disk</source>
        <translation>на диске не осталось места</translation>
    </message>
    <message>
        <source>the disk quota is used up</source>
        <translation>дисковая квота исчерпана</translation>
    </message>
    <message>
        <source>read-only file system</source>
        <translation>файловая система доступна только для чтения</translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation>это папка</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>это не папка</translation>
    </message>
    <message>
        <source>too many links</source>
        <translation>слишком много ссылок</translation>
    </message>
    <message>
        <source>too many symbolic links on the way (a loop?)</source>
        <translation>на пути слишком много символических ссылок (возможно, они замкнуты в кольцо)</translation>
    </message>
    <message>
        <source>file name too long</source>
        <translation>слишком длинное имя файла</translation>
    </message>
    <message>
        <source>file too large</source>
        <translation>файл слишком велик</translation>
    </message>
    <message>
        <source>device or resource busy</source>
        <translation>устройство или ресурс заняты</translation>
    </message>
    <message>
        <source>the file is in use by a running program</source>
        <translation>файл занят запущенной программой</translation>
    </message>
    <message>
        <source>input/output error</source>
        <translation>ошибка ввода-вывода</translation>
    </message>
    <message>
        <source>a file or folder of that name exists</source>
        <translation>файл или папка с таким именем уже есть</translation>
    </message>
    <message>
        <source>the folder is not empty</source>
        <translation>папка не пуста</translation>
    </message>
    <message>
        <source>the two names are on different file systems</source>
        <translation>имена находятся на разных файловых системах</translation>
    </message>
    <message>
        <source>too many open files</source>
        <translation>открыто слишком много файлов</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>не хватает памяти</translation>
    </message>
    <message>
        <source>invalid argument</source>
        <translation>недопустимый аргумент</translation>
    </message>
    <message>
        <source>resource temporarily unavailable</source>
        <translation>ресурс временно недоступен</translation>
    </message>
    <message>
        <source>no such device</source>
        <translation>нет такого устройства</translation>
    </message>
    <message>
        <source>the program reading the output has ended</source>
        <extracomment>Writing to a program&apos;s input after that program has ended.</extracomment>
        <translation>программа, читавшая вывод, завершилась</translation>
    </message>
    <message>
        <source>no locks available</source>
        <translation>блокировки недоступны</translation>
    </message>
    <message>
        <source>operation not supported</source>
        <translation>действие не поддерживается</translation>
    </message>
    <message>
        <source>stale file handle</source>
        <extracomment>A file on a network folder that the server no longer knows.</extracomment>
        <translation>файл больше не доступен на сервере</translation>
    </message>
    <message>
        <source>system error {number}</source>
        <extracomment>A reason of the system that this program has no sentence for; {number} is its errno value.</extracomment>
        <translation>системная ошибка {number}</translation>
    </message>
    <message>
        <source>{file}: cannot open: {detail}</source>
        <extracomment>What failed on a file or a folder, then the system&apos;s reason.</extracomment>
        <translation>{file}: не удаётся открыть: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot read: {detail}</source>
        <translation>{file}: не удаётся прочитать: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot write: {detail}</source>
        <translation>{file}: не удаётся записать: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot flush to disk: {detail}</source>
        <translation>{file}: не удаётся сбросить на диск: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot close: {detail}</source>
        <translation>{file}: не удаётся закрыть: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot create: {detail}</source>
        <translation>{file}: не удаётся создать: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot create folder: {detail}</source>
        <translation>{file}: не удаётся создать папку: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot set permissions: {detail}</source>
        <translation>{file}: не удаётся задать права доступа: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot set owner: {detail}</source>
        <translation>{file}: не удаётся задать владельца: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot set group: {detail}</source>
        <translation>{file}: не удаётся задать группу: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot rename to {target}: {detail}</source>
        <extracomment>{target} is the name the file was to take.</extracomment>
        <translation>{file}: не удаётся переименовать в {target}: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot delete: {detail}</source>
        <translation>{file}: не удаётся удалить: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot open folder: {detail}</source>
        <translation>{file}: не удаётся открыть папку: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot flush folder: {detail}</source>
        <translation>{file}: не удаётся сбросить папку на диск: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot list folder: {detail}</source>
        <translation>{file}: не удаётся прочитать содержимое папки: {detail}</translation>
    </message>
    <message>
        <source>{file}: cannot lock folder: {detail}</source>
        <translation>{file}: не удаётся заблокировать папку: {detail}</translation>
    </message>
    <message>
        <source>{file}: write after close</source>
        <translation>{file}: запись после закрытия файла</translation>
    </message>
    <message>
        <source>{file}: cannot read that far into the file</source>
        <translation>{file}: нельзя читать так далеко от начала файла</translation>
    </message>
    <message>
        <source>{file}: {size} bytes, more than the {number} this program can hold</source>
        <extracomment>{size} is the file&apos;s length in bytes, {number} the most this program reads.</extracomment>
        <translation>{file}: размер в байтах {size}, больше предела этой программы ({number})</translation>
    </message>
    <message>
        <source>{file}: the file became shorter while it was read</source>
        <translation>{file}: файл стал короче, пока его читали</translation>
    </message>
    <message>
        <source>{file}: the folder is locked for reading only, so it cannot be changed within the same operation</source>
        <translation>{file}: папка заблокирована только для чтения, поэтому в этом же действии её нельзя изменить</translation>
    </message>
    <message>
        <source>the data base is being changed by another program; nothing was changed (try again when it has finished)</source>
        <extracomment>Another program (the game, dbtool, another window) holds the folder.</extracomment>
        <translation>базу данных изменяет другая программа; ничего не изменено (повторите, когда она закончит)</translation>
    </message>
    <message>
        <source>the data base is being changed by another program (try again when it has finished)</source>
        <extracomment>The same, for a command that only reads.</extracomment>
        <translation>базу данных изменяет другая программа (повторите, когда она закончит)</translation>
    </message>
    <message>
        <source>the text is not valid UTF-8 (at byte {number})</source>
        <translation>в тексте ошибка кодировки Юникода (в байте {number})</translation>
    </message>
    <message>
        <source>{text} cannot be written in Windows-1251 (&quot;{character}&quot;, {code}, has no place in that code page)</source>
        <extracomment>{text} is the text in quotes, {character} the character that has no byte, {code} its Unicode number (U+20AC).</extracomment>
        <translation>{text} нельзя записать в Windows-1251 (символу &quot;{character}&quot;, {code}, нет места в этой кодовой странице)</translation>
    </message>
    <message>
        <source>{text} cannot be written in Windows-1251</source>
        <translation>{text} нельзя записать в Windows-1251</translation>
    </message>
    <message>
        <source>&quot;{text}...&quot; ({size} bytes)</source>
        <extracomment>A long text that a message shows only the start of; {size} is its whole length in bytes.</extracomment>
        <translation>&quot;{text}...&quot; (длина в байтах: {size})</translation>
    </message>
    <message>
        <source>{file}: the record of an interrupted save is damaged; the data-base files were left as they are (remove {file} to open them anyway)</source>
        <extracomment>A save that was cut short keeps its record (the journal, {file}) and its new files beside the data-base files until it is finished.</extracomment>
        <translation>{file}: запись о прерванном сохранении повреждена; файлы базы данных оставлены как есть (удалите {file}, чтобы всё же открыть их)</translation>
    </message>
    <message>
        <source>{file}: a symbolic link stands where the interrupted save left its new file; the data-base files were left as they are (remove {file} to open them)</source>
        <translation>{file}: на месте нового файла прерванного сохранения стоит символическая ссылка; файлы базы данных оставлены как есть (удалите {file}, чтобы открыть их)</translation>
    </message>
    <message>
        <source>{file}: holds {size} bytes where the interrupted save wrote {count}; the data-base files were left as they are</source>
        <extracomment>{size} is what the file holds, {count} what the save wrote, in bytes.</extracomment>
        <translation>{file}: размер в байтах {size}, а прерванное сохранение записало {count}; файлы базы данных оставлены как есть</translation>
    </message>
    <message>
        <source>{file}: a symbolic link stands where an interrupted save keeps its record; the data-base files were left as they are (remove {file} to open them)</source>
        <translation>{file}: на месте записи о прерванном сохранении стоит символическая ссылка; файлы базы данных оставлены как есть (удалите {file}, чтобы открыть их)</translation>
    </message>
    <message>
        <source>{file} is a symbolic link; {refusal}, since the link would become a plain file (put a copy of the file it leads to in its place to go on)</source>
        <extracomment>{refusal} says what was not done (&quot;the data base was not saved&quot;).</extracomment>
        <translation>{file} — символическая ссылка; {refusal}, так как ссылка стала бы обычным файлом (чтобы продолжить, поставьте на её место копию файла, на который она указывает)</translation>
    </message>
    <message>
        <source>nothing was replaced</source>
        <translation>ничего не заменено</translation>
    </message>
    <message>
        <source>{detail} (the new files were kept and are put in place when the data base is next opened)</source>
        <extracomment>{detail} is why the last steps of a save failed after it was decided.</extracomment>
        <translation>{detail} (новые файлы сохранены и будут поставлены на место при следующем открытии базы данных)</translation>
    </message>
    <message>
        <source>{file} now belongs to user {user} instead of user {owner} (only root may give a file to another user)</source>
        <extracomment>A note after a save or a restore; {user} and {owner} are numbers of users: who owns the file now, and who owned the file it replaced.</extracomment>
        <translation>{file} теперь принадлежит пользователю {user}, а не пользователю {owner} (передать файл другому пользователю может только суперпользователь)</translation>
    </message>
    <message>
        <source>{file}: the file ended early; it was {size} bytes when reading began</source>
        <extracomment>An index file (db.ind, quest.ind) lists the records of its data file.</extracomment>
        <translation>{file}: файл закончился раньше времени; в начале чтения его размер в байтах был {size}</translation>
    </message>
    <message>
        <source>{file}: {size} bytes, too short to hold the number of records</source>
        <translation>{file}: размер в байтах {size} — слишком мало даже для числа записей</translation>
    </message>
    <message>
        <source>{file}: count {count} but only {number} records in the file</source>
        <translation>{file}: записей по счётчику {count}, а в файле их только {number}</translation>
    </message>
    <message>
        <source>{file}: record {record} {name} names bytes {from} to {to} of {data_file}, which holds only {size} bytes</source>
        <extracomment>{name} is the record&apos;s name in quotes; bytes {from} to {to} of the data file {data_file}, which holds {size} bytes.</extracomment>
        <translation>{file}: запись {record} {name} указывает на байты с {from} по {to} файла {data_file}, а в нём байтов только {size}</translation>
    </message>
    <message>
        <source>{detail}; Options.ini chooses the field dictionary, so the data base cannot be read without it</source>
        <translation>{detail}; Options.ini выбирает словарь полей, поэтому без него базу данных прочитать нельзя</translation>
    </message>
    <message>
        <source>{file}: the field dictionary is a file of the data base itself ({data_file}), and a save would overwrite it</source>
        <extracomment>{data_file} is the file of the data base that Options.ini names.</extracomment>
        <translation>{file}: словарь полей — это файл самой базы данных ({data_file}), и сохранение перезаписало бы его</translation>
    </message>
    <message>
        <source>a save was interrupted here, and what it left cannot be read as finished</source>
        <translation>здесь было прервано сохранение, и оставшееся от него нельзя прочитать как законченное</translation>
    </message>
    <message>
        <source>a save that was cut short has to be finished first</source>
        <translation>сначала нужно завершить прерванное сохранение</translation>
    </message>
    <message>
        <source>{file}: too short for a field dictionary ({size} bytes)</source>
        <translation>{file}: слишком короткий для словаря полей (длина в байтах: {size})</translation>
    </message>
    <message>
        <source>{file}: the dictionary names {count} fields, more than this program can hold</source>
        <translation>{file}: полей в словаре: {count} — больше, чем может вместить эта программа</translation>
    </message>
    <message>
        <source>{file}: the dictionary names {count} fields after {number} leading entries, but the file ends after {found} of them</source>
        <extracomment>{number} leading entries come before the {count} fields; {found} fields are in the file.</extracomment>
        <translation>{file}: полей в словаре: {count} после начальных записей ({number}), но файл кончается после поля номер {found}</translation>
    </message>
    <message>
        <source>field {number} of the record at offset {offset} runs past the end of the file</source>
        <extracomment>{number} counts the fields of the record from 0; {offset} is where the record starts in its file.</extracomment>
        <translation>поле {number} записи по смещению {offset} выходит за конец файла</translation>
    </message>
    <message>
        <source>field {number} of the record at offset {offset} is {size} bytes long and runs past the end of the file</source>
        <translation>поле {number} записи по смещению {offset} (длина в байтах: {size}) выходит за конец файла</translation>
    </message>
    <message>
        <source>record at offset {offset} has too many fields</source>
        <translation>в записи по смещению {offset} слишком много полей</translation>
    </message>
    <message>
        <source>the record does not fit: the file would grow past 4 GiB</source>
        <translation>запись не помещается: файл стал бы больше 4 ГиБ</translation>
    </message>
    <message>
        <source>{file}: the index in memory holds fewer records than its count</source>
        <translation>{file}: в индексе в памяти меньше записей, чем указывает его счётчик</translation>
    </message>
    <message>
        <source>{file}: record {record} lies outside the data in memory; nothing was saved</source>
        <translation>{file}: запись {record} лежит вне данных в памяти; ничего не сохранено</translation>
    </message>
    <message>
        <source>{file}: the records add up to more than 4 GiB; nothing was saved</source>
        <translation>{file}: записи вместе занимают больше 4 ГиБ; ничего не сохранено</translation>
    </message>
    <message>
        <source>no data base is loaded, so there is nothing to save</source>
        <translation>база данных не загружена, сохранять нечего</translation>
    </message>
    <message>
        <source>the data base in memory was saved already and its index names the saved files, not its own data; it must be loaded again before it is saved</source>
        <translation>база данных в памяти уже сохранена, и её индекс указывает на сохранённые файлы, а не на её собственные данные; перед сохранением её нужно загрузить заново</translation>
    </message>
    <message>
        <source>the data base was not saved</source>
        <translation>база данных не сохранена</translation>
    </message>
</context>
</TS>
